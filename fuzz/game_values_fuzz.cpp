// The jumper's saved record: any bytes in "GameValues" load as a record within its ranges (or the
// defaults), the file as it was survives beside it whenever it was damaged or mended, and the record
// saved then loads back unchanged and without a word.
#include <cmath>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "hoplet/core/game_status_store.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"

namespace {

bool SameBytes(const std::string& path, std::string_view bytes) {
    platform::FileRead f = platform::AtomicFile::Read(path, std::size_t{8} << 20);
    return f.status == platform::FileReadStatus::Ok && f.content == bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Engine();
    fuzzing::ClearData();
    platform::Log::ClearCapture();
    std::string_view bytes = fuzzing::Text(data, size);
    Hoplet::GameStatusStore store;
    const std::string path = store.SavePath();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    store.Load();
    const Hoplet::SavedProperties& p = *store.savedProperties();
    if (!(p.musicVolume >= 0 && p.musicVolume <= 1 && p.fxVolume >= 0 && p.fxVolume <= 1))
        fuzzing::Broken("a volume outside 0..1 after the load");
    const bool spoke = !platform::Log::Lines().empty();
    if (spoke && !SameBytes(path + ".corrupt", bytes))
        fuzzing::Broken("a damaged or mended record was not kept aside as it was");
    if (!spoke && !SameBytes(path, bytes)) fuzzing::Broken("a clean load changed the file");

    // The launch's save, then the next launch.
    const Hoplet::SavedProperties saved = p;
    store.Save();
    platform::Log::ClearCapture();
    Hoplet::GameStatusStore next;
    next.Load();
    const Hoplet::SavedProperties& q = *next.savedProperties();
    if (!platform::Log::Lines().empty()) fuzzing::Broken("the saved record did not load back cleanly");
    if (q.musicVolume != saved.musicVolume || q.fxVolume != saved.fxVolume || q.highScore != saved.highScore)
        fuzzing::Broken("the saved record loaded back with other values");
    return 0;
}
