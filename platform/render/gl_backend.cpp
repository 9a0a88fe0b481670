// The OpenGL 3.3 core backend: one shader for every surface (lit or not, textured or not), meshes and
// textures uploaded on first use and refreshed when they change, and frame read-back.
#include <epoxy/gl.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/log.h"
#include "platform/geometry/mesh.h"
#include "platform/render/backend.h"
#include "platform/render/draw2d.h"

namespace platform::render {
namespace {

// Positions are transformed twice: to clip space for rasterising, and to world space so that the
// fragment stage can find the direction to the camera. uUvRect picks a part of the texture: with
// (0.5, 0, 1, 0.5), the mesh's top-left corner, uv (0, 1), is flipped to (0, 0) and lands on (0.5,
// 0).
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvRect;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    vNormal = uNormalMatrix * aNormal;
    // Mesh uv has v = 0 at the bottom; texture rows are stored from the top.
    vec2 uv = vec2(aUv.x, 1.0 - aUv.y);
    vUv = mix(uUvRect.xy, uUvRect.zw, uv);
}
)";

// uLightDirection is the way the light travels, hence the minus sign in the diffuse term. With an
// orthographic camera the view direction is the same for the whole picture, so uCameraForward
// replaces the per-fragment direction. Lighting and emission change only rgb; alpha stays that of
// the colour times the texture, which is what blending uses.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform bool uLit;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform bool uOrthographic;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uTextured) base *= texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit) {
        vec3 n = normalize(vNormal);
        // Faces seen from behind (two-sided meshes) are lit as their visible side.
        vec3 toCamera = uOrthographic ? -uCameraForward : normalize(uCameraPosition - vWorld);
        if (dot(n, toCamera) < 0.0) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    // The emission colour always shows, lit or not.
    rgb += uEmission.rgb;
    fragColor = vec4(rgb, base.a);
}
)";

// The GL copy of one mesh. A vao of 0 means nothing was uploaded yet, and version is the mesh's
// version at the last upload; DrawMesh compares both to decide on a new upload.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    GLsizei indexCount = 0;
    std::weak_ptr<Mesh> owner;  // an expired owner means the address was reused by a new mesh
};

// StartBackend fills this by position, so the order of these members must match the order of its
// loc(...) list. All are GLint, so a swapped pair would still compile and send values to the wrong
// uniform.
struct Uniforms {
    GLint mvp, model, normalMatrix, uvRect, color, emission, lit, textured, texture, lightDirection, lightColor,
        ambient, cameraPosition, cameraForward, orthographic;
};

// All state of the backend, shared by the functions below through B(). The GL names in it belong
// to the context that was current in StartBackend, and nothing here releases them on destruction:
// StopBackend has to run while that context is still current.
struct Backend {
    bool active = false;
    GLuint program = 0;
    Uniforms u{};
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // The version of each texture at its last upload. StopBackend writes through these pointers,
    // so an entry must not outlive its texture; ForgetTexture removes it.
    std::unordered_map<const Texture*, std::uint64_t> textureVersions;
    // Meshes whose faulty triangle list was already logged, so that a mesh whose version changes
    // often does not repeat the message at each upload.
    std::unordered_set<const Mesh*> reportedBadMeshes;
    int width = 0, height = 0;
    int framesSinceSweep = 0;
    GLuint keptFrame = 0;  // the copy KeepFrame makes; 0 until the first one
    int keptWidth = 0, keptHeight = 0;
    GLsync lastFrame = nullptr;  // the fence after the last frame swapped (offscreen pacing)
};

Backend& B() {
    static Backend b;
    return b;
}

// Returns the shader's name, or 0 with the driver's log in error. The failed shader is deleted
// here, so the caller has nothing to release for it.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Rebuilds both buffers from the mesh's current data. It creates GL objects on the first call and
// refills the same ones later, so a changed mesh keeps its names. Bad triangles are dropped before
// the index buffer is built, which keeps the GPU from reading past the vertices.
void Upload(GpuMesh& g, const std::shared_ptr<Mesh>& mesh) {
    const Mesh& m = *mesh;
    const std::size_t n = m.vertices.size();
    std::vector<Vector3> normals = m.normals;
    if (normals.size() != n) {
        // No usable normals: derive smooth ones so the mesh is still lit.
        Mesh copy;
        copy.vertices = m.vertices;
        copy.triangles = m.triangles;
        copy.RecalculateNormals();
        normals = std::move(copy.normals);
    }
    std::vector<float> data;
    data.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& p = m.vertices[i];
        // A uv list shorter than the vertex list is accepted: the vertices beyond its end get (0,
        // 0).
        Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2{0, 0};
        data.insert(data.end(), {p.x, p.y, p.z, normals[i].x, normals[i].y, normals[i].z, t.x, t.y});
    }
    std::vector<GLuint> indices;
    indices.reserve(m.triangles.size());
    bool bad = false;
    // The bound t + 2 leaves out an incomplete last triple: with 7 indices the loop takes 0..2 and
    // 3..5 and ignores index 6, which the size check below then reports.
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= static_cast<int>(n) || b >= static_cast<int>(n) || c >= static_cast<int>(n)) {
            bad = true;
            continue;
        }
        indices.insert(indices.end(), {static_cast<GLuint>(a), static_cast<GLuint>(b), static_cast<GLuint>(c)});
    }
    // insert(...).second is true only when the address was not in the set yet, so the message
    // comes once per mesh. The && evaluates the insert last, so sound meshes are not recorded.
    if ((bad || m.triangles.size() % 3 != 0) && B().reportedBadMeshes.insert(&m).second)
        Debug::LogError("Mesh \"" + m.name + "\": its triangle list has indices outside its " + std::to_string(n) +
                        " vertices or is not a list of triples; those triangles are not drawn.");
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // The vertex array must be bound first: it records the element buffer binding and the
    // attribute layout set below, and DrawMesh later restores all of them by binding it alone.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    // Each vertex is 8 floats, 32 bytes: position at byte 0, normal at 12, uv at 24. The layout
    // must agree with the order of the insert above and with the locations 0, 1 and 2 in the
    // vertex shader.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    g.indexCount = static_cast<GLsizei>(indices.size());
    // Recorded after the upload, so that DrawMesh skips uploading until the mesh's version changes
    // or its owner expires.
    g.version = m.version;
    g.owner = mesh;
}

// Resetting the whole struct brings vao back to 0, so an entry used again would be uploaded afresh
// instead of drawing with deleted names.
void DeleteMesh(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = {};
}

// Frees the buffers of meshes that no longer exist.
void SweepMeshes() {
    Backend& b = B();
    for (auto it = b.meshes.begin(); it != b.meshes.end();) {
        if (it->second.owner.expired()) {
            // The address leaves the set together with the mesh, as a later mesh may be allocated
            // there and needs its own report. This must come before the erase below, which
            // invalidates the iterator.
            b.reportedBadMeshes.erase(it->first);
            DeleteMesh(it->second);
            it = b.meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// Needs a current GL context. Calling it again while active changes nothing and returns true; on
// failure it releases what it created, leaves active false and puts the reason in error, so a
// later call can try again.
bool StartBackend(std::string& error, bool gles) {
    Backend& b = B();
    if (b.active) return true;
    // The same shaders serve OpenGL ES 3.0 with its own version line and a float precision.
    auto source = [&](const char* text) {
        std::string s = text;
        // Replaces the text before the first newline, so the #version line must stay the very
        // first line of both shaders, with nothing ahead of it.
        if (gles) s.replace(0, s.find('\n'), "#version 300 es\nprecision highp float;");
        return s;
    };
    std::string vsText = source(kVertexShader), fsText = source(kFragmentShader);
    GLuint vs = Compile(GL_VERTEX_SHADER, vsText.c_str(), error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fsText.c_str(), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    b.program = glCreateProgram();
    glAttachShader(b.program, vs);
    glAttachShader(b.program, fs);
    glLinkProgram(b.program);
    // The shaders are still attached, so GL only marks them for deletion and frees them along with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(b.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(b.program, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(b.program);
        b.program = 0;
        return false;
    }
    auto loc = [&](const char* n) { return glGetUniformLocation(b.program, n); };
    b.u = {loc("uModelViewProjection"), loc("uModel"), loc("uNormalMatrix"), loc("uUvRect"), loc("uColor"),
           loc("uEmission"), loc("uLit"), loc("uTextured"), loc("uTexture"), loc("uLightDirection"),
           loc("uLightColor"), loc("uAmbient"), loc("uCameraPosition"), loc("uCameraForward"), loc("uOrthographic")};
    b.active = true;
    return true;
}

// Deletes the GL objects and sets each uploaded texture's glName to 0. Meshes and textures keep
// their own data, so after another StartBackend they are uploaded again when next drawn. Does
// nothing when the backend is not active.
void StopBackend() {
    Backend& b = B();
    if (!b.active) return;
    for (auto& [m, g] : b.meshes) DeleteMesh(g);
    b.meshes.clear();
    b.reportedBadMeshes.clear();
    for (auto& [t, v] : b.textureVersions) {
        auto* tex = const_cast<Texture*>(t);
        if (tex->glName) glDeleteTextures(1, &tex->glName);
        tex->glName = 0;
    }
    b.textureVersions.clear();
    if (b.keptFrame) glDeleteTextures(1, &b.keptFrame);
    b.keptFrame = 0;
    b.keptWidth = b.keptHeight = 0;
    if (b.lastFrame) glDeleteSync(b.lastFrame);
    b.lastFrame = nullptr;
    glDeleteProgram(b.program);
    b.program = 0;
    b.active = false;
}

bool BackendActive() { return B().active; }

// Asks the driver directly, so a GL context must be current.
std::string BackendDescription() {
    return std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " (" +
           reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")";
}

// Waits on the fence left by the previous call, then places a new one behind the commands issued
// so far. The first call has no fence and returns without waiting.
void WaitForPreviousFrame() {
    Backend& b = B();
    if (!b.active) return;
    if (b.lastFrame) {
        // One frame in flight at most: the one just swapped may still be drawing while the next is built.
        while (glClientWaitSync(b.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(b.lastFrame);
    }
    b.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void SetFrameSize(int width, int height) {
    Backend& b = B();
    b.width = width;
    b.height = height;
    // On every 120th call while active, buffers of destroyed meshes are freed. Mesh destruction
    // itself does not reach this backend's map, so their GL memory stays in use until then.
    if (b.active && ++b.framesSinceSweep >= 120) {
        b.framesSinceSweep = 0;
        SweepMeshes();
    }
}

int FrameWidth() { return B().width; }
int FrameHeight() { return B().height; }

// The scissor box is set along with the viewport because glClear ignores the viewport: Clear turns
// the scissor test on to stay inside this rectangle.
void SetViewport(int x, int y, int width, int height) {
    if (!B().active) return;
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);
}

void Clear(const Color& color, bool clearColor, bool clearDepth) {
    if (!B().active || (!clearColor && !clearDepth)) return;
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask, and a transparent draw leaves it off; without this line the
    // depth buffer would keep its old values.
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear((clearColor ? GL_COLOR_BUFFER_BIT : 0u) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0u));
    glDisable(GL_SCISSOR_TEST);
}

// Returns the GL name for the texture, uploading first when there is none yet or the version has
// changed. The result is 0, which DrawMesh treats as untextured, when the backend is inactive, a
// side is not positive or there are fewer than width * height * 4 bytes. An upload also leaves the
// texture bound.
unsigned TextureName(const Texture& texture) {
    Backend& b = B();
    if (!b.active || texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() < static_cast<std::size_t>(texture.width) * texture.height * 4)
        return 0;
    auto* t = const_cast<Texture*>(&texture);
    auto it = b.textureVersions.find(&texture);
    if (t->glName && it != b.textureVersions.end() && it->second == texture.version) return t->glName;
    if (!t->glName) glGenTextures(1, &t->glName);
    glBindTexture(GL_TEXTURE_2D, t->glName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    b.textureVersions[&texture] = texture.version;
    return t->glName;
}

// Works with the backend stopped too: it then makes no GL call and just clears the name and the
// recorded version.
void ForgetTexture(const Texture& texture) {
    Backend& b = B();
    auto* t = const_cast<Texture*>(&texture);
    if (b.active && t->glName) glDeleteTextures(1, &t->glName);
    t->glName = 0;
    b.textureVersions.erase(&texture);
}

// The sign of the determinant tells whether an odd number of axes is flipped: scale (-1, 1, 1)
// gives -1 and is mirrored, while (-1, -1, 1) gives 1 and amounts to a rotation.
bool IsMirrored(const Matrix4x4& model) { return glm::determinant(glm::mat3(model)) < 0.0f; }

// Sets the surface state it depends on at each call, so draws do not inherit blending, depth or
// culling from the one before. The camera uniforms are the exception: they keep what
// SetCameraUniforms last stored, so lit meshes need that call first.
void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection,
              const SurfaceParams& s, const Lighting& light, int) {
    Backend& b = B();
    if (!b.active || !mesh || mesh->vertices.empty() || mesh->triangles.empty()) return;
    GpuMesh& g = b.meshes[mesh.get()];
    // Version alone is not enough: a new mesh at a freed address may carry the same version number
    // as the old one, and the expired owner is what reveals it.
    if (!g.vao || g.version != mesh->version || g.owner.expired()) Upload(g, mesh);
    if (g.indexCount == 0) return;

    glUseProgram(b.program);
    Matrix4x4 mvp = viewProjection * model;
    glUniformMatrix4fv(b.u.mvp, 1, GL_FALSE, &mvp[0][0]);
    glUniformMatrix4fv(b.u.model, 1, GL_FALSE, &model[0][0]);
    // Normals need the inverse transpose to stay perpendicular under uneven scale. With scale (2,
    // 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0), and the surface direction (1, -1, 0)
    // becomes (2, -1, 0); their dot product is still 0.
    glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix3fv(b.u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4f(b.u.uvRect, s.uvRect.x, s.uvRect.y, s.uvRect.z, s.uvRect.w);
    glUniform4f(b.u.color, s.color.r, s.color.g, s.color.b, s.color.a);
    glUniform4f(b.u.emission, s.emission.r, s.emission.g, s.emission.b, s.emission.a);
    glUniform1i(b.u.lit, s.lit ? 1 : 0);
    // Resolved before the uTextured flag is set, so a texture without usable pixels is drawn as
    // plain colour instead of sampling texture 0.
    GLuint tex = s.texture ? TextureName(*s.texture) : 0;
    glUniform1i(b.u.textured, tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(b.u.texture, 0);
    Vector3 dir = Vec3::Normalized(light.direction);
    glUniform3f(b.u.lightDirection, dir.x, dir.y, dir.z);
    glUniform3f(b.u.lightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(b.u.ambient, light.ambient.r, light.ambient.g, light.ambient.b);

    if (s.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (s.transparent) {
        glEnable(GL_BLEND);
        // Alpha has its own source factor, ONE, so that coverage adds up properly: alpha 0.5 over
        // an opaque pixel gives 0.5 + 1 * 0.5 = 1, where SRC_ALPHA would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against depth but do not write it, so they do not hide
        // what is drawn behind them later. Their order therefore decides how they blend.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (s.twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Our front faces are clockwise on screen; a mirroring matrix reverses every triangle's
        // on-screen winding, so the front face flips with it.
        glFrontFace(IsMirrored(model) ? GL_CCW : GL_CW);
    }
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Camera uniforms are set by the render system through this hook before each camera's draws.
void SetCameraUniforms(const Vector3& position, const Vector3& forward, bool orthographic) {
    Backend& b = B();
    if (!b.active) return;
    // glUniform calls act on the program in use, so it has to be selected first. The values are
    // stored in the program and last until the next call.
    glUseProgram(b.program);
    glUniform3f(b.u.cameraPosition, position.x, position.y, position.z);
    glUniform3f(b.u.cameraForward, forward.x, forward.y, forward.z);
    glUniform1i(b.u.orthographic, orthographic ? 1 : 0);
}

void Prepare2D() {
    if (!B().active) return;
    glDisable(GL_DEPTH_TEST);
    // A camera may have left a smaller viewport, and interface coordinates span the whole frame.
    glViewport(0, 0, B().width, B().height);
}

// Copies the current read framebuffer into a texture for a later ReadFrame with keptFrame set. It
// has to run before the buffers are swapped, since the back buffer's content is undefined
// afterwards.
void KeepFrame() {
    Backend& b = B();
    if (!b.active || b.width <= 0 || b.height <= 0) return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (!b.keptFrame) glGenTextures(1, &b.keptFrame);
    glBindTexture(GL_TEXTURE_2D, b.keptFrame);
    // Storage is allocated only when the frame size changes; otherwise the copy below overwrites
    // the existing texture.
    if (b.keptWidth != b.width || b.keptHeight != b.height) {
        // RGB: a copy may not add channels the window's buffer lacks (OpenGL ES).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, b.width, b.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        b.keptWidth = b.width;
        b.keptHeight = b.height;
    }
    // The copy stays on the GPU; nothing waits for it.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, b.width, b.height);
    // Restores the caller's texture binding, which the copy had to replace.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

// Reads the frame being built, or the copy KeepFrame made, and waits for the GPU to finish it.
// Returns false when inactive, when no copy exists or when the frame has no size; width and height
// may already have been changed on failure, while rgba has not.
bool ReadFrame(int& width, int& height, std::vector<std::uint8_t>& rgba, bool keptFrame) {
    Backend& b = B();
    if (!b.active) return false;
    GLuint fbo = 0;
    if (keptFrame) {
        if (!b.keptFrame) return false;
        width = b.keptWidth;
        height = b.keptHeight;
        // glReadPixels reads from a framebuffer and not from a texture, so the kept copy is
        // attached to a temporary one, deleted on both ways out.
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.keptFrame, 0);
        if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &fbo);
            return false;
        }
    } else {
        if (b.width <= 0 || b.height <= 0) return false;
        // The 3D view may not have been drawn yet at this point, so it is requested before the
        // pixels are read.
        EnsureScenePass();
        width = b.width;
        height = b.height;
    }
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
    }
    // GL's rows run from the bottom; files want them from the top.
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Row y comes from row height - 1 - y: with a height of 3, output row 0 is GL row 2 and the
    // middle row stays in place.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                    raw.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    // Pixels are opaque on screen whatever alpha the blending left behind.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace platform::render
