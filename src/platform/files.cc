// POSIX implementation of the file services.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/platform_messages.h"

namespace platform {
namespace {

// Any kind of entry counts; stat follows a symbolic link, and any failure, a denied permission
// too, gives false.
bool PathExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Only A to Z fold; other bytes, those of 0x80 and above too, must match exactly, so "Data.TXT"
// matches "data.txt".
bool SameIgnoringCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) {
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') {
      x = static_cast<unsigned char>(x - 'A' + 'a');
    }
    if (y >= 'A' && y <= 'Z') {
      y = static_cast<unsigned char>(y - 'A' + 'a');
    }
    if (x != y) {
      return false;
    }
  }
  return true;
}

// Finds an entry of folder whose name equals name ignoring letter case.
bool FindEntryIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) {
    return false;
  }
  bool ok = false;
  // readdir lists "." and ".." too; of several names differing only in case, the first in
  // directory order wins.
  while (dirent* entry = readdir(dir)) {
    if (SameIgnoringCase(name, entry->d_name)) {
      found = entry->d_name;
      ok = true;
      break;
    }
  }
  closedir(dir);
  return ok;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string unified = path;
  for (char& c : unified) {
    if (c == '\\') {
      c = '/';
    }
  }
  // An empty path, or one that exists as spelled, needs no search.
  if (unified.empty() || PathExists(unified)) {
    return unified;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= gives an empty last part for a trailing slash, so joining with '/' rebuilds the path:
  // "a//b/" splits into "a", "", "b", "".
  while (start <= unified.size()) {
    size_t slash = unified.find('/', start);
    if (slash == std::string::npos) {
      slash = unified.size();
    }
    parts.push_back(unified.substr(start, slash - start));
    start = slash + 1;
  }
  std::string result;
  bool resolving = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (i > 0) {
      result += '/';
    }
    if (part.empty() || part == "." || part == "..") {
      result += part;
      continue;
    }
    // result ends with '/' when i > 0, so candidate is the full path of this part; once resolving
    // is off no lookup is made.
    std::string candidate = result + part;
    if (resolving && !PathExists(candidate)) {
      std::string folder = result.empty() ? "." : result;
      std::string found;
      if (FindEntryIgnoringCase(folder, part, found)) {
        result += found;
        continue;
      }
      // Nothing can exist below a missing component, so the rest is kept: "Src/Missing/X" beside a
      // folder "src" gives "src/Missing/X".
      resolving = false;
    }
    result += part;
  }
  return result;
}

bool FileExists(const std::string& path) {
  struct stat st;
  std::string resolved = ResolvePath(path);
  return !resolved.empty() && stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st;
  std::string resolved = ResolvePath(path);
  return !resolved.empty() && stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  std::string resolved = ResolvePath(path);
  std::FILE* file = std::fopen(resolved.c_str(), "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  // bytes is cleared only once the file opened; after a read failure it holds what came before the
  // error.
  bytes.clear();
  // Sized once for a regular file, so that a large source is not copied as
  // the string grows; the loop still reads whatever the file holds.
  struct stat st;
  if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    bytes.reserve(static_cast<size_t>(st.st_size));
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, n);
  }
  bool failed = std::ferror(file) != 0;
  int readErrno = errno;
  std::fclose(file);
  if (failed) {
    error = std::strerror(readErrno);
    return false;
  }
  return true;
}

std::string ExecutableFolder() {
  std::vector<char> buffer(4096);
  while (true) {
    // readlink adds no terminator, and a result that fills the buffer may be cut, so the buffer
    // doubles and the read repeats.
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) {
      return CurrentFolder() + "/";
    }
    if (static_cast<size_t>(n) < buffer.size()) {
      std::string exe(buffer.data(), static_cast<size_t>(n));
      return exe.substr(0, exe.rfind('/') + 1);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      return ".";
    }
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

std::string UnifySeparators(const std::string& path) {
  std::string unified = path;
  for (char& c : unified) {
    if (c == '\\') {
      c = '/';
    }
  }
  return unified;
}

bool CreateFolders(const std::string& path) {
  std::string exact = UnifySeparators(path);
  if (exact.empty()) {
    return false;
  }
  // Each prefix ending before a '/', and then the whole path, is made parents first: "a/b/c" gives
  // "a", "a/b", "a/b/c". Starting at 1 skips the empty prefix of "/x".
  for (size_t i = 1; i <= exact.size(); ++i) {
    if (i == exact.size() || exact[i] == '/') {
      std::string prefix = exact.substr(0, i);
      if (!PathExists(prefix) && mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
      }
    }
  }
  struct stat st;
  // An existing file at a prefix is skipped above, so this checks that the result is a folder.
  return stat(exact.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Temporaries not yet committed, newest first. Changed only with the close
// signals blocked, so the handler that removes them sees a whole list.
TTextFile* g_temporaries = nullptr;

class TSignalsBlocked {
 public:
  TSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~TSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

std::string Reason(int error) { return std::strerror(error); }

// Opens path for writing without following a symbolic link at its name.
// A failure to open leaves errno and returns nullptr.
std::FILE* OpenForWriting(const std::string& path, int flags) {
  // O_NOFOLLOW fails with ELOOP when the last component is a symbolic link.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0666);
  if (fd < 0) {
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    int saved = errno;
    close(fd);
    errno = saved;
    return nullptr;
  }
  return file;
}

}  // namespace

TTextFile::~TTextFile() { Close(); }

// Only the first reason is kept; room_ 0 sends every later Write to WriteThrough, which then
// returns at once.
void TTextFile::Fail(const std::string& reason) {
  if (error_.empty()) {
    error_ = reason;
  }
  room_ = 0;
}

bool TTextFile::Open(const std::string& path) {
  // Close finishes the previous file first; error_ is cleared after it so its failure does not
  // carry over.
  Close();
  path_ = UnifySeparators(path);
  error_.clear();
  file_ = OpenForWriting(path_, O_TRUNC);
  if (file_ == nullptr) {
    Fail(errno == ELOOP ? platform_messages::SymbolicLink() : Reason(errno));
  }
  // Nothing is pending after Close; this sets room_ to kPending only when the open succeeded.
  WritePending();
  return file_ != nullptr;
}

bool TTextFile::OpenTemporary(const std::string& path) {
  Close();
  path_ = UnifySeparators(path);
  error_.clear();
  struct stat st;
  // lstat does not follow a link; a name that does not exist yet is accepted.
  if (lstat(path_.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      Fail(platform_messages::SymbolicLink());
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      Fail(platform_messages::NotAFile());
      return false;
    }
  }
  // serial is shared by all files, so names like "out.txt.incomplete-4242-1" differ; on EEXIST the
  // next number is tried, up to 1000 times, and any other error stops.
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 1000 && file_ == nullptr; ++attempt) {
    std::string name =
        path_ + ".incomplete-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    file_ = OpenForWriting(name, O_EXCL);
    if (file_ != nullptr) {
      temporary_ = name;
      Register();
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (file_ == nullptr) {
    Fail(Reason(errno));
  }
  WritePending();
  return file_ != nullptr;
}

// A piece that does not fit the buffer goes at once, so that a full disk
// shows in the write that passes the buffer.
void TTextFile::WriteThrough(std::string_view text) {
  if (file_ == nullptr || text.empty() || Failed()) {
    return;
  }
  WritePending();
  if (Failed()) {
    return;
  }
  // A short piece that did not fit lands in the emptied buffer: with room_ 50, a 100-byte piece
  // first writes the pending bytes.
  if (text.size() < kLarge) {
    Write(text);
  } else if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    Fail(Reason(errno));
  }
}

// After a failure pending bytes are dropped unwritten; room_ is rearmed only while open and not
// failed.
void TTextFile::WritePending() {
  if (used_ > 0 && !Failed() && std::fwrite(pending_.get(), 1, used_, file_) != used_) {
    Fail(Reason(errno));
  }
  used_ = 0;
  room_ = file_ != nullptr && !Failed() ? kPending : 0;
}

bool TTextFile::Flush() {
  if (file_ != nullptr) {
    WritePending();
    // fflush hands stdio's buffer to the system, so a full disk shows here.
    if (std::fflush(file_) != 0) {
      Fail(Reason(errno));
    }
  }
  return !Failed();
}

bool TTextFile::Finish() {
  if (file_ != nullptr) {
    Flush();
    // fclose may report a late write error; file_ is cleared even then.
    if (std::fclose(file_) != 0) {
      Fail(Reason(errno));
    }
    file_ = nullptr;
    room_ = 0;
  }
  // A failed temporary is removed, so it is never committed; a file from Open has none.
  if (Failed()) {
    RemoveTemporary();
  }
  return !Failed();
}

bool TTextFile::Close() {
  bool ok = Finish();
  // After Commit temporary_ is empty, so only an uncommitted temporary is unlinked.
  RemoveTemporary();
  return ok;
}

bool TTextFile::Commit() {
  if (temporary_.empty() || !Finish()) {
    return false;
  }
  // The temporary is in the real name's folder, so rename replaces the real name in one step.
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    Fail(Reason(errno));
    RemoveTemporary();
    return false;
  }
  Unregister();
  temporary_.clear();
  return true;
}

void TTextFile::RemoveTemporary() {
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    Unregister();
    temporary_.clear();
  }
}

void TTextFile::Register() {
  TSignalsBlocked blocked;
  nextTemporary_ = g_temporaries;
  previousTemporary_ = nullptr;
  if (g_temporaries != nullptr) {
    g_temporaries->previousTemporary_ = this;
  }
  g_temporaries = this;
  registered_ = true;
}

void TTextFile::Unregister() {
  // A second call does nothing; the neighbours are joined, or the head moved when this file is
  // first.
  if (!registered_) {
    return;
  }
  TSignalsBlocked blocked;
  if (previousTemporary_ != nullptr) {
    previousTemporary_->nextTemporary_ = nextTemporary_;
  } else {
    g_temporaries = nextTemporary_;
  }
  if (nextTemporary_ != nullptr) {
    nextTemporary_->previousTemporary_ = previousTemporary_;
  }
  nextTemporary_ = previousTemporary_ = nullptr;
  registered_ = false;
}

// If any file fails to finish, nothing is renamed; when the second of three renames fails, the
// first keeps its real name and the third's temporary stays until closed.
std::vector<const TTextFile*> CommitTogether(const std::vector<TTextFile*>& files) {
  std::vector<const TTextFile*> failed;
  for (TTextFile* file : files) {
    if (!file->Finish()) {
      failed.push_back(file);
    }
  }
  if (!failed.empty()) {
    return failed;
  }
  for (TTextFile* file : files) {
    if (!file->Commit()) {
      failed.push_back(file);
      break;
    }
  }
  return failed;
}

void RemoveTemporaryFilesNow() {
  // Only unlinks, leaving the list and each temporary_ as they are; the close-signal handler and
  // the terminal window's Close call it.
  for (TTextFile* file = g_temporaries; file != nullptr; file = file->nextTemporary_) {
    unlink(file->temporary_.c_str());
  }
}

}  // namespace platform
