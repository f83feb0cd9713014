/*
 * Loads a bounded regular file as text and parses text into a JSON document, reporting failure as
 * false with a message. Read chains the two steps: ReadText supplies the bytes, then Parse checks
 * size and nesting before the parser runs. Calls share no state, and `out` is replaced only on
 * success.
 */
#include "platform/io/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace rs {

// Scans once without recursion and skips string contents; `escaped` keeps \" from ending a string.
// {"a":[1,"["]} gives 2. Bracket kinds are not matched up, since the parser does that.
int JsonFile::NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closers are ignored; if they lowered the count, "]][[" would give 0 instead of
            // 2.
            --depth;
        }
    }
    return deepest;
}

bool JsonFile::Parse(std::string_view text, nlohmann::json& out, std::string& error, Options options) {
    if (text.size() > kMaxBytes) {
        error = "the text is larger than " + std::to_string(kMaxBytes >> 20) + " MB";
        return false;
    }
    // Checked before parsing: every later walk over the document (copies, printing) recurses.
    if (NestingDepth(text) > kMaxDepth) {
        error = "arrays and objects are nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                                    /*ignore_comments=*/options.comments);
        return true;
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "parse error".
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        error = "malformed JSON: " + what;
        return false;
    }
}

bool JsonFile::ReadText(const std::filesystem::path& file, std::string& out, std::string& error,
                        std::uintmax_t maxBytes) {
    // Opened without waiting (a pipe with no writer would block), then checked on the open file,
    // so what is read is what was checked.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno == ENOENT ? "no such file" : "cannot open the file";
        return false;
    }
    struct stat info {};
    // A directory opens for reading without error, so it is turned away here. `info` starts
    // zeroed, so S_ISDIR is false when fstat itself failed.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = S_ISDIR(info.st_mode) ? "no such file" : "not a regular file (a pipe or a device?)";
        return false;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        error = "the file is larger than " + (maxBytes >= (1u << 20) ? std::to_string(maxBytes >> 20) + " MB"
                                                                     : std::to_string(maxBytes) + " bytes");
        return false;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // One read may return fewer bytes than asked for, so this repeats until the size fstat saw is
    // filled; bytes appended after that are not read.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);  // a file that shrank while read
    out = std::move(text);
    return true;
}

bool JsonFile::Read(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::string text;
    // Parse runs only when ReadText succeeds, with default options, so comments are refused.
    return ReadText(file, text, error) && Parse(text, out, error);
}

}  // namespace rs
