#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {
namespace {

std::string ErrnoText(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

void SetProblem(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
}

// Retries on EINTR and short writes.
bool WriteAll(int fd, std::string_view data, int& err) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on a folder; the data is still safe
// against a crash of the program, so that is not reported.
void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames without ever replacing an existing target. Returns 0, or the errno of the failure
// (EEXIST when the target is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
    // The file system has no no-replace rename: a hard link refuses a taken name just as well.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    err = errno;
    if (err == EEXIST || err == ENOENT) return err;
    // No hard links either: check, then rename (a race here would need another writer in our folder).
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view content, std::string* problem) {
    std::filesystem::path target(path);
    std::string dir = target.parent_path().string();
    if (dir.empty()) dir = ".";
    std::string name = target.filename().string();
    if (name.empty()) {
        SetProblem(problem, "no file name in " + path);
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            SetProblem(problem, "cannot create the folder " + dir + ": " + ec.message());
            return false;
        }
    }

    // A hidden name in the same folder: the rename stays on one file system, and a temporary file left
    // by a crash does not look like data.
    std::string temp = dir + "/." + name + ".tmp.XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetProblem(problem, ErrnoText("cannot create a temporary file in the folder", errno));
        return false;
    }
    auto fail = [&](std::string text) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        SetProblem(problem, std::move(text));
        return false;
    };

    // Keep the permissions of the file being replaced; a new file is readable by others like any
    // ordinary user file.
    struct stat old {};
    mode_t mode = (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    int err = 0;
    if (!WriteAll(fd, content, err)) return fail(ErrnoText("cannot write the temporary file", err));
    if (::fsync(fd) != 0) return fail(ErrnoText("cannot flush the temporary file", errno));
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(ErrnoText("cannot close the temporary file", errno));
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(ErrnoText("cannot rename into place", errno));
    SyncFolder(dir);
    return true;
}

FileRead AtomicFile::Read(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    // Non-blocking, so that a pipe or device put at the path cannot hang the frame.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT) return result;
        result.status = FileReadStatus::Failed;
        result.problem = ErrnoText("cannot open", err);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.status = FileReadStatus::Failed;
        result.problem = ErrnoText("cannot inspect", errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.status = FileReadStatus::Failed;
        result.problem = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        result.problem = "larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        // Read to the end rather than trusting the size: the file may change under us. One byte more
        // than the cap is enough to tell that it grew past it.
        result.content.resize(static_cast<std::size_t>(st.st_size));
        std::size_t have = 0;
        result.status = FileReadStatus::Ok;
        for (;;) {
            if (have == result.content.size()) {
                if (have > maxBytes) break;
                result.content.resize(std::min(maxBytes + 1, have + 4096 + have / 2));
            }
            ssize_t n = ::read(fd, result.content.data() + have, result.content.size() - have);
            if (n < 0) {
                if (errno == EINTR) continue;
                result.status = FileReadStatus::Failed;
                result.problem = ErrnoText("cannot read", errno);
                break;
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
        }
        if (result.status == FileReadStatus::Ok && have > maxBytes) {
            result.status = FileReadStatus::TooLarge;
            result.problem = "larger than " + std::to_string(maxBytes) + " bytes";
        }
        result.content.resize(result.status == FileReadStatus::Ok ? have : 0);
    }
    ::close(fd);
    return result;
}

std::string AtomicFile::CopyAside(const std::string& path, std::string* problem) {
    // Saved files are small (their stores cap them); the cap only bounds the memory a huge one takes.
    FileRead file = Read(path, std::size_t{64} * 1024 * 1024);
    if (file.status != FileReadStatus::Ok) {
        SetProblem(problem, file.status == FileReadStatus::Missing ? "the file is gone" : file.problem);
        return {};
    }
    std::filesystem::path target(path);
    std::string dir = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    std::string temp = dir + "/." + target.filename().string() + ".tmp.XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetProblem(problem, ErrnoText("cannot create a temporary file in the folder", errno));
        return {};
    }
    int err = 0;
    bool ok = WriteAll(fd, file.content, err);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        SetProblem(problem, ErrnoText("cannot write the copy", err));
        return {};
    }
    // The finished copy takes its name only now, so a crash never leaves a half copy under it.
    for (int i = 0; i < 100000; ++i) {
        std::string name = path + ".corrupt";
        if (i > 0) name += "." + std::to_string(i);
        int e = RenameNoReplace(temp, name);
        if (e == 0) {
            SyncFolder(dir);
            return name;
        }
        if (e != EEXIST) {
            ::unlink(temp.c_str());
            SetProblem(problem, ErrnoText(("cannot rename to " + name).c_str(), e));
            return {};
        }
    }
    ::unlink(temp.c_str());
    SetProblem(problem, "no free name beside " + path);
    return {};
}

int AtomicFile::RemoveStaleTemporaries(const std::string& path) {
    std::filesystem::path target(path);
    std::string prefix = "." + target.filename().string() + ".tmp.";
    std::filesystem::path dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // mkostemp's six characters follow the prefix, and nothing else.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ec))
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const auto& p : stale)
        if (std::filesystem::remove(p, ec)) ++removed;
    return removed;
}

std::string AtomicFile::MoveAside(const std::string& path, std::string* problem) {
    // The bound only stops a loop on a folder that refuses every name in a strange way.
    for (int i = 0; i < 100000; ++i) {
        std::string target = path + ".corrupt";
        if (i > 0) target += "." + std::to_string(i);
        int err = RenameNoReplace(path, target);
        if (err == 0) {
            std::filesystem::path parent = std::filesystem::path(path).parent_path();
            SyncFolder(parent.empty() ? std::string(".") : parent.string());
            return target;
        }
        if (err != EEXIST) {
            SetProblem(problem, ErrnoText(("cannot rename to " + target).c_str(), err));
            return {};
        }
    }
    SetProblem(problem, "no free name beside " + path);
    return {};
}

}  // namespace platform
