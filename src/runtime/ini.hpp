// Small ini files.
//
// A file is either missing, read, or unreadable (it exists but could not be read or parsed).
// An unreadable file is never written over: close() leaves it untouched. Writes are atomic:
// the new text goes to a temporary file in the same folder, which then replaces the old one.
//
// Format: `[section]` lines, `key=value` lines (spaces around `=` and around the value are
// ignored), comment lines starting with `;` or `#`, and blank lines; LF or CRLF line ends.
// Keys before the first section belong to the section "". Names match exactly (case counts);
// a key or section given twice keeps its first place and its last value. Any other line, or
// a control byte such as NUL, makes the file unreadable. Saving writes sections and keys
// only: comments and blank lines of the file read are not kept.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class IniFile {
  public:
    enum class Status { Closed, Missing, Read, Unreadable };

    // True when `path` names a regular file (a directory of that name does not count).
    static bool exists(const std::string& path);

    // Opens `path`: reads it when it exists. Returns the resulting status. Drops whatever an
    // earlier open held without saving it. An unreadable file is reported on standard error.
    Status open(const std::string& path);
    Status status() const { return status_; }
    // Why the file is unreadable or why the last save failed, naming the file; else empty.
    const std::string& error() const { return error_; }

    // A value that is missing or not a number reads as `def`; "nan" and "inf" are not numbers.
    double read_real(const std::string& section, const std::string& key, double def) const;
    std::string read_string(const std::string& section, const std::string& key,
                            const std::string& def) const;
    bool has_key(const std::string& section, const std::string& key) const;

    // Writes keep the order in which sections and keys were first written or read. Reals are
    // written as whole numbers when whole ("3"), else with at most 6 decimals and no trailing
    // zeros ("0.25"); NaN and infinities read back as the default. Line breaks in a string become
    // spaces; names must hold no `=`, `]` or line break. Writes to an unreadable file are kept in
    // memory only.
    void write_real(const std::string& section, const std::string& key, double value);
    void write_string(const std::string& section, const std::string& key, const std::string& value);

    // Saves the file if anything was written (never for an unreadable file) and closes it.
    // Returns false when the save failed or written values were dropped because the file is
    // unreadable; the old file is then still whole, error() says why and standard error too.
    bool close();

    // The text that close() would write.
    std::string serialise() const;

  private:
    using Section = std::vector<std::pair<std::string, std::string>>;
    std::vector<std::pair<std::string, Section>> sections_;
    std::string path_;
    std::string error_;
    Status status_ = Status::Closed;
    bool dirty_ = false;
};

// Writes `text` to `path` through a temporary file and a rename. The temporary file is made
// new, under a name of its own next to `path`, never through a link, with the permissions of
// any new file of the user; on failure it is removed. Returns false on failure, leaving any old
// file whole.
bool write_file_atomic(const std::string& path, const std::string& text);

}  // namespace rt
