// Rendering benchmark: offscreen frames of a scene of 500 lit meshes under a canvas of 50 text
// labels, at both phone sizes (540x960 and 1080x1920), side by side with a minimal GL 3.3 program in
// the same window: the same meshes from the same matrices, one shader (the same lighting), one draw
// per mesh, then 50 blended textured quads where the labels are (one texture uploaded once; the
// texts' own rendering is the engine's work, not a GL one).
//
// Each iteration draws one engine frame the way the offscreen runner does (the world's whole frame
// between the backend's BeginFrame and EndFrame, then the swap) and one minimal frame; both end with
// glFinish so that the time is the drawing itself, not just the queuing of GL commands. The reported
// time is the engine frame's; the counters give the minimal frame (bare_ms), the engine frame
// (frame_ms) and their ratio. The window and its GL context are made once per benchmark run through
// SDL's offscreen video, so no display is needed.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <glm/gtc/matrix_inverse.hpp>

#include <chrono>
#include <map>
#include <vector>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/heap_count.h"
#include "bench/offscreen_surface.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/geometry/mesh.h"
#include "platform/render/backend.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/runtime/runner.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
using bench::OffscreenSurface;

RunnerOptions Quiet(int width, int height) {
    RunnerOptions o;
    o.logFile = false;
    o.dataFolder = "/tmp/games-bench";
    o.width = width;
    o.height = height;
    return o;
}

// 500 lit meshes (cubes and spheres in five rows of depth, each with its own colour) seen by a
// perspective camera under a directional light, and a canvas of 50 text labels over them.
void BuildScene() {
    GameObject* camera = GameObject::Create("Main Camera").Get();
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 0, -30});
    camera->AddComponent<Camera>()->backgroundColor = Color(0.1f, 0.1f, 0.15f, 1);
    GameObject* sun = GameObject::Create("Sun").Get();
    sun->transform()->SetRotation(Quat::Euler(35, 20, 0));
    sun->AddComponent<Light>();

    for (int i = 0; i < 500; ++i) {
        int column = i % 10, row = (i / 10) % 10, layer = i / 100;
        GameObject* go = GameObject::Create("Mesh " + std::to_string(i)).Get();
        go->transform()->SetPosition({(static_cast<float>(column) - 4.5f) * 1.8f, (static_cast<float>(row) - 4.5f) * 1.8f,
                                      static_cast<float>(layer) * 3.0f});
        go->transform()->SetRotation(Quat::Euler(static_cast<float>(i * 7 % 90), static_cast<float>(i * 13 % 360), 0));
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(i % 2 ? "Sphere" : "Cube"));
        Color c(static_cast<float>(column) / 9.0f, static_cast<float>(row) / 9.0f, 1.0f - static_cast<float>(layer) / 4.0f, 1);
        go->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>(c));
    }

    GameObject* canvas = GameObject::Create("Canvas").Get();
    canvas->AddComponent<Canvas>()->SetReferenceHeight(960);
    for (int i = 0; i < 50; ++i) {
        GameObject* label = GameObject::Create("Label " + std::to_string(i)).Get();
        label->transform()->SetParent(canvas->transform(), false);
        float x = i % 2 ? 0.75f : 0.25f;
        float y = 1.0f - (static_cast<float>(i / 2) + 0.5f) / 25.0f;
        label->AddComponent<RectTransform>()->Set({x, y}, {x, y}, {250, 36}, {0, 0});
        Text* text = label->AddComponent<Text>().Get();
        text->SetText("Label " + std::to_string(i) + ": " + std::to_string(1000 + i * 37));
        text->SetFontSize(24);
        text->SetAlignment(TextAnchor::MiddleCenter);
    }
}


// The minimal GL 3.3 program: each mesh uploaded once, one shader with the engine's lighting, one
// draw per mesh with its own matrices and colour, then the label quads.
class MinimalGl {
public:
    struct Item {
        const Mesh* mesh;
        Matrix4x4 model;
        Color color;
    };

    MinimalGl(const std::vector<Item>& items, const Matrix4x4& viewProjection, Vector3 lightDirection,
              Color lightColor, Color ambient, const std::vector<Vector4>& quads, int width, int height)
        : items_(items), viewProjection_(viewProjection), light_(Vec3::Normalized(lightDirection)),
          lightColor_(lightColor), ambient_(ambient), quads_(quads), width_(width), height_(height) {
        program_ = Link(R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
void main() { gl_Position = uMvp * vec4(aPosition, 1.0); vNormal = uNormal * aNormal; })",
                        R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight, uLightColor, uAmbient;
out vec4 fragColor;
void main() {
    float d = max(dot(normalize(vNormal), -uLight), 0.0);
    fragColor = vec4(uColor.rgb * (uAmbient + uLightColor * d), uColor.a);
})");
        quadProgram_ = Link(R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
out vec2 vUv;
void main() { vUv = aCorner; gl_Position = vec4(mix(uRect.xy, uRect.zw, aCorner), 0.0, 1.0); })",
                            R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); })");
        mvp_ = glGetUniformLocation(program_, "uMvp");
        normal_ = glGetUniformLocation(program_, "uNormal");
        color_ = glGetUniformLocation(program_, "uColor");
        lightU_ = glGetUniformLocation(program_, "uLight");
        lightColorU_ = glGetUniformLocation(program_, "uLightColor");
        ambientU_ = glGetUniformLocation(program_, "uAmbient");
        rect_ = glGetUniformLocation(quadProgram_, "uRect");
        for (const Item& item : items_)
            if (!buffers_.count(item.mesh)) buffers_[item.mesh] = Upload(*item.mesh);
        // The quads: one unit square, one texture of a label's size.
        const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        std::vector<std::uint8_t> texels(250 * 36 * 4, 200);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 250, 36, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindVertexArray(0);
    }
    ~MinimalGl() {
        for (auto& [mesh, b] : buffers_) {
            glDeleteVertexArrays(1, &b.vao);
            glDeleteBuffers(1, &b.vbo);
            glDeleteBuffers(1, &b.ibo);
        }
        glDeleteVertexArrays(1, &quadVao_);
        glDeleteBuffers(1, &quadVbo_);
        glDeleteTextures(1, &texture_);
        glDeleteProgram(program_);
        glDeleteProgram(quadProgram_);
    }
    MinimalGl(const MinimalGl&) = delete;
    MinimalGl& operator=(const MinimalGl&) = delete;

    void Frame() {
        glViewport(0, 0, width_, height_);
        glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // the engine's meshes wind their front faces clockwise
        glUseProgram(program_);
        glUniform3f(lightU_, light_.x, light_.y, light_.z);
        glUniform3f(lightColorU_, lightColor_.r, lightColor_.g, lightColor_.b);
        glUniform3f(ambientU_, ambient_.r, ambient_.g, ambient_.b);
        for (const Item& item : items_) {
            const Buffers& b = buffers_[item.mesh];
            const Matrix4x4 mvp = viewProjection_ * item.model;
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
            glUniformMatrix4fv(mvp_, 1, GL_FALSE, &mvp[0][0]);
            glUniformMatrix3fv(normal_, 1, GL_FALSE, &normal[0][0]);
            glUniform4f(color_, item.color.r, item.color.g, item.color.b, item.color.a);
            glBindVertexArray(b.vao);
            glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(quadProgram_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindVertexArray(quadVao_);
        for (const Vector4& q : quads_) {
            glUniform4f(rect_, q.x, q.y, q.z, q.w);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }

private:
    struct Buffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };

    static GLuint Link(const char* vs, const char* fs) {
        auto compile = [](GLenum kind, const char* text) {
            GLuint sh = glCreateShader(kind);
            glShaderSource(sh, 1, &text, nullptr);
            glCompileShader(sh);
            return sh;
        };
        GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
        GLuint p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glLinkProgram(p);
        glDeleteShader(v);
        glDeleteShader(f);
        return p;
    }

    static Buffers Upload(const Mesh& m) {
        Buffers b;
        std::vector<float> data;
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            const Vector3 p = m.vertices[i];
            const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        std::vector<GLuint> indices(m.triangles.begin(), m.triangles.end());
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glBindVertexArray(0);
        b.count = static_cast<GLsizei>(indices.size());
        return b;
    }

    std::vector<Item> items_;
    Matrix4x4 viewProjection_;
    Vector3 light_;
    Color lightColor_, ambient_;
    std::vector<Vector4> quads_;  // clip-space rectangles (x0, y0, x1, y1)
    int width_, height_;
    GLuint program_ = 0, quadProgram_ = 0, quadVao_ = 0, quadVbo_ = 0, texture_ = 0;
    GLint mvp_ = -1, normal_ = -1, color_ = -1, lightU_ = -1, lightColorU_ = -1, ambientU_ = -1, rect_ = -1;
    std::map<const Mesh*, Buffers> buffers_;
};

// The minimal program's copy of the scene BuildScene made: every mesh with its world matrix and
// colour, the camera's matrix, the sun, and the labels' rectangles.
std::unique_ptr<MinimalGl> MinimalCopy(World& world, int width, int height) {
    std::vector<MinimalGl::Item> items;
    std::vector<Vector4> quads;
    Matrix4x4 viewProjection(1);
    Vector3 light(0, -1, 0);
    Color lightColor(0, 0, 0, 1);
    for (GameObject* go : world.objects()) {
        if (auto cam = go->GetComponent<Camera>()) viewProjection = cam->projectionMatrix() * cam->worldToCameraMatrix();
        if (auto sun = go->GetComponent<Light>()) {
            light = go->transform()->forward();
            lightColor = sun->color * sun->intensity;
        }
        auto filter = go->GetComponent<MeshFilter>();
        auto renderer = go->GetComponent<MeshRenderer>();
        if (filter && renderer && filter->sharedMesh())
            items.push_back({filter->sharedMesh().get(), go->transform()->localToWorldMatrix(), renderer->sharedMaterial()->color()});
    }
    // The labels: 250 × 36 canvas units at the canvas scale (reference height 960).
    const float scale = static_cast<float>(height) / 960.0f;
    for (int i = 0; i < 50; ++i) {
        const float x = (i % 2 ? 0.75f : 0.25f) * static_cast<float>(width);
        const float y = (1.0f - (static_cast<float>(i / 2) + 0.5f) / 25.0f) * static_cast<float>(height);
        const float hw = 125 * scale, hh = 18 * scale;
        auto clip = [](float v, int size) { return v / static_cast<float>(size) * 2.0f - 1.0f; };
        quads.emplace_back(clip(x - hw, width), clip(y - hh, height), clip(x + hw, width), clip(y + hh, height));
    }
    return std::make_unique<MinimalGl>(items, viewProjection, light, lightColor, RenderSettings::kDefaultAmbient, quads,
                                       width, height);
}

void BM_OffscreenFrame500MeshesAnd50Texts(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Runner runner(Quiet(width, height));
    OffscreenSurface surface(width, height);
    if (!surface.ok()) {
        state.SkipWithError(("no offscreen OpenGL: " + surface.error()).c_str());
        return;
    }
    BuildScene();
    std::unique_ptr<MinimalGl> minimal = MinimalCopy(runner.world(), width, height);
    auto minimalFrame = [&] {
        SDL_PumpEvents();
        minimal->Frame();
        surface.Present();
    };
    // Starts, the texts' first rendering and the first uploads stay out of the measurement.
    for (int i = 0; i < 5; ++i) {
        surface.EngineFrame(runner);
        minimalFrame();
    }

    double engineSeconds = 0, bareSeconds = 0;
    std::size_t engineAllocations = 0, bareAllocations = 0;
    for (auto _ : state) {
        const std::size_t a0 = bench::HeapAllocations();
        Clock::time_point t0 = Clock::now();
        surface.EngineFrame(runner);
        Clock::time_point t1 = Clock::now();
        const std::size_t a1 = bench::HeapAllocations();
        minimalFrame();
        Clock::time_point t2 = Clock::now();
        bareAllocations += bench::HeapAllocations() - a1;
        engineAllocations += a1 - a0;
        double engine = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += engine;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(engine);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = engineSeconds / n * 1000.0;
    state.counters["bare_ms"] = bareSeconds / n * 1000.0;
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0.0;
    // Heap allocations per frame, the GL driver's included: the minimal program's are the driver's own.
    state.counters["allocs_per_frame"] = static_cast<double>(engineAllocations) / n;
    state.counters["bare_allocs_per_frame"] = static_cast<double>(bareAllocations) / n;
    minimal.reset();
    runner.world().Clear();  // the texts' GL textures go while the context still exists
}
BENCHMARK(BM_OffscreenFrame500MeshesAnd50Texts)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
