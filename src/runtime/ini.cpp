// A small hand parser: SimpleIni skips lines it cannot parse, so it cannot tell a corrupt file.
#include "runtime/ini.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <system_error>

namespace rt {

namespace {

// Digits after the decimal point for reals that are not whole.
constexpr int kRealDecimals = 6;
// Room for any double written in fixed notation (the largest has 309 digits).
constexpr size_t kRealTextBytes = 400;

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// True for bytes that never appear in a text ini file (tab is allowed).
bool is_binary(unsigned char c) {
    return (c < 0x20 && c != '\t') || c == 0x7f;
}

std::string format_real(double value) {
    if (value == 0.0) return "0";  // also drops the sign of -0
    char buf[kRealTextBytes];
    const bool whole = std::isfinite(value) && value == std::trunc(value);
    const auto res =
        whole
            ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0)
            : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, kRealDecimals);
    std::string s(buf, res.ptr);
    if (!whole && std::isfinite(value)) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        if (s == "-0") s = "0";
    }
    return s;
}

// Parses the whole of `text` (already trimmed) as a finite real in plain decimal notation.
bool parse_real(const std::string& text, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;  // from_chars takes no '+', but "+3" is a number
        if (first != last && (*first == '+' || *first == '-')) return false;
    }
    double v = 0.0;
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool read_whole_file(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool ok = std::ferror(f) == 0;
    const int err = errno;
    std::fclose(f);
    errno = err;
    return ok;
}

std::string one_line(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return out;
}

// Attempts at a free temporary name before a save gives up.
constexpr int kTemporaryTries = 100;

// Makes a new, empty file next to `path` under a name nobody else uses ("<path>.<random>.tmp")
// and opens it for writing. The file is made exclusively and a link is never followed, so
// whatever already stands at a name (a planted link included) is never opened or changed. It
// gets the permissions any new file of the user gets (0666 less the umask). Returns the open
// descriptor and the name, or -1 with errno set.
std::pair<int, std::string> create_temporary(const std::string& path) {
    thread_local std::mt19937_64 names{std::random_device{}()};
    for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                      static_cast<unsigned long long>(names() & 0xffffffffffffULL));
        std::string tmp = path + suffix;
        const int fd =
            ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return {fd, tmp};
        if (errno != EEXIST) break;
    }
    return {-1, ""};
}

}  // namespace

bool IniFile::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

IniFile::Status IniFile::open(const std::string& path) {
    sections_.clear();
    path_ = path;
    error_.clear();
    dirty_ = false;

    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return status_ = Status::Missing;
        error_ = path + ": cannot be read: " + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error_ = path + ": cannot be read: it is not a regular file";
    }
    std::string text;
    if (error_.empty() && !read_whole_file(path, text)) {
        error_ = path + ": cannot be read: " + std::strerror(errno);
    }
    if (!error_.empty()) {
        std::fprintf(stderr, "%s\n", error_.c_str());
        return status_ = Status::Unreadable;
    }

    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // UTF-8 byte order mark
    std::istringstream lines(text);
    std::string line;
    std::string section;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = path + ": line " + std::to_string(number);
        bool binary = false;
        for (unsigned char c : line) binary = binary || is_binary(c);
        if (binary) {
            error_ = where + " holds binary data, so this is not an ini file";
            break;
        }
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t[0] == '[') {
            const std::string name = t.back() == ']' ? trim(t.substr(1, t.size() - 2)) : "";
            if (name.empty()) {
                error_ = where + " is not a valid [section] line";
                break;
            }
            section = name;
            continue;
        }
        const size_t eq = t.find('=');
        const std::string key = eq == std::string::npos ? "" : trim(t.substr(0, eq));
        if (key.empty()) {
            error_ = where + " is neither a [section], a key=value pair nor a comment";
            break;
        }
        write_string(section, key, trim(t.substr(eq + 1)));
    }
    if (!error_.empty()) {
        sections_.clear();
        std::fprintf(stderr, "%s\n", error_.c_str());
        return status_ = Status::Unreadable;
    }
    dirty_ = false;  // the writes above only stored what was read
    return status_ = Status::Read;
}

double IniFile::read_real(const std::string& section, const std::string& key, double def) const {
    const std::string text = trim(read_string(section, key, ""));
    double v = def;
    return parse_real(text, v) ? v : def;
}

std::string IniFile::read_string(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    for (const auto& [name, keys] : sections_) {
        if (name != section) continue;
        for (const auto& [k, v] : keys) {
            if (k == key) return v;
        }
        return def;
    }
    return def;
}

bool IniFile::has_key(const std::string& section, const std::string& key) const {
    for (const auto& [name, keys] : sections_) {
        if (name != section) continue;
        for (const auto& kv : keys) {
            if (kv.first == key) return true;
        }
        return false;
    }
    return false;
}

void IniFile::write_real(const std::string& section, const std::string& key, double value) {
    write_string(section, key, format_real(value));
}

void IniFile::write_string(const std::string& section, const std::string& key,
                           const std::string& value) {
    dirty_ = true;
    Section* keys = nullptr;
    for (auto& s : sections_) {
        if (s.first == section) keys = &s.second;
    }
    if (keys == nullptr) keys = &sections_.emplace_back(section, Section{}).second;
    for (auto& kv : *keys) {
        if (kv.first == key) {
            kv.second = one_line(value);
            return;
        }
    }
    keys->emplace_back(key, one_line(value));
}

bool IniFile::close() {
    bool ok = true;
    if (dirty_ && status_ == Status::Unreadable) {
        ok = false;  // error_ already says why the file was not usable
    } else if (dirty_ && status_ != Status::Closed) {
        ok = write_file_atomic(path_, serialise());
        if (!ok) {
            error_ = path_ + ": could not be saved: " + std::strerror(errno);
            std::fprintf(stderr, "%s\n", error_.c_str());
        }
    }
    sections_.clear();
    path_.clear();
    status_ = Status::Closed;
    dirty_ = false;
    return ok;
}

std::string IniFile::serialise() const {
    std::string out;
    // Keys of the "" section go first: they need no header, but must come before any other.
    for (const auto& [name, keys] : sections_) {
        if (!name.empty()) continue;
        for (const auto& [k, v] : keys) out += k + "=" + v + "\n";
    }
    for (const auto& [name, keys] : sections_) {
        if (name.empty()) continue;
        if (!out.empty()) out += "\n";
        out += "[" + name + "]\n";
        for (const auto& [k, v] : keys) out += k + "=" + v + "\n";
    }
    return out;
}

bool write_file_atomic(const std::string& path, const std::string& text) {
    const auto [fd, tmp] = create_temporary(path);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int err = errno;  // keep the reason of the failure, not of the clean-up
        ::unlink(tmp.c_str());  // our own file: it was made exclusively under this name
        errno = err;
        return false;
    }
    // Make the rename itself durable; the new file is already whole if this fails.
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace rt
