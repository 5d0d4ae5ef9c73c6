/*
 * Loads asset files under fixed limits, parses their JSON and checks asset names, reporting every
 * refusal as an AssetError. Reading checks the opened descriptor, then reads to the end while
 * holding at most one byte more than the limit. Parsing runs twice: a first pass through
 * PathTracker finds errors and where they are, and the tree is built only from text that passed
 * it. The name check works on the text alone and does not touch the disk.
 */
#include "platform/core/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/AssetError.h"

namespace hr::platform {

namespace {

std::string MiB(size_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

// Follows the keys and list positions while parsing, so a failure can name its field, and
// stops a document nested deeper than the loaders' recursion allows.
class PathTracker {
public:
    using Json = nlohmann::json;
    std::string error, path;
    size_t at = 0;

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(); }
    bool string(Json::string_t&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(size_t) { return Push(false); }
    bool key(Json::string_t& k) {
        // A key only arrives inside an object, so the top frame exists and is that object's.
        frames_.back().key = k;
        return true;
    }
    bool end_object() { return Pop(); }
    bool start_array(size_t) { return Push(true); }
    bool end_array() { return Pop(); }
    bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
        at = position;
        // The failed value has not been counted yet, so the path still points at it.
        path = Path();
        // 406: a number the parser read but cannot hold (1e400).
        error = e.id == 406 ? "number out of range" : "syntax";
        return false;
    }

private:
    // An array uses index, the position of the element being read; an object uses key, the last
    // key seen.
    struct Frame {
        bool array;
        size_t index;
        std::string key;
    };
    bool Value() {
        // Runs after an element is complete, so index stays at 0 throughout the first one and
        // becomes 1 for the next.
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool Push(bool array) {
        // Tested before the push, so 128 levels may be open and the 129th is refused, with the
        // path of the container that would have opened it.
        if (frames_.size() >= static_cast<size_t>(AssetLimits::kJsonDepth)) {
            path = Path();
            error = "nested deeper than the limit of " + std::to_string(AssetLimits::kJsonDepth) +
                    " levels";
            return false;
        }
        frames_.push_back({array, 0, {}});
        return true;
    }
    bool Pop() {
        frames_.pop_back();
        // A closed object or array is itself an element of its parent, so it moves the parent's
        // index on.
        return Value();
    }
    std::string Path() const {
        std::string p;
        for (const Frame& f : frames_) {
            if (f.array) {
                p += '[' + std::to_string(f.index) + ']';
            } else if (!f.key.empty()) {
                if (!p.empty()) p += '.';
                p += f.key;
            }
        }
        return p;
    }
    std::vector<Frame> frames_;
};

}  // namespace

std::string ReadAssetFile(const std::filesystem::path& file, size_t limit) {
    // Non-blocking, so opening a pipe returns at once instead of waiting for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // errno is saved first because later calls may overwrite it.
        int err = errno;
        if (err == ENOENT) throw AssetError(file.string(), "", "no such file");
        throw AssetError(file.string(), "",
                         std::string("cannot open the file: ") + std::strerror(err));
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the file checked is the file read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw AssetError(file.string(), "", "not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        ::close(fd);
        throw AssetError(file.string(), "", "larger than the limit of " + MiB(limit));
    }
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // A file that grows while it is read is cut at the limit, never read for ever.
    for (;;) {
        // A full buffer does not prove the end of the file, so it grows and reads again until read
        // returns 0. An empty file takes this path at once and yields an empty string.
        if (got == text.size()) {
            if (text.size() > limit) break;
            // One byte past the limit is enough to tell a file of exactly the limit from a larger
            // one.
            text.resize(std::min(limit + 1, text.size() + 65536));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            throw AssetError(file.string(), "",
                             std::string("cannot read the file: ") + std::strerror(err));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > limit) throw AssetError(file.string(), "", "larger than the limit of " + MiB(limit));
    text.resize(got);
    return text;
}

nlohmann::json ParseAssetJson(std::string_view text, const std::string& file) {
    PathTracker track;
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &track)) {
        if (track.error == "syntax") {
            size_t end = std::min(track.at > 0 ? track.at - 1 : 0, text.size());
            size_t line = 1, column = 1;
            for (size_t i = 0; i < end; ++i) {
                if (text[i] == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
            throw AssetError(file, "",
                             "not valid JSON near line " + std::to_string(line) + ", column " +
                                 std::to_string(column));
        }
        throw AssetError(file, track.path, track.error);
    }
    // The false turns parse exceptions off; the first pass has already reported bad text in this
    // module's own form.
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

void CheckAssetName(std::string_view name, const std::filesystem::path& folder) {
    // Always throws, so the checks after a call to it can rely on the one before: front() is
    // reached only with a non-empty name. The message shows at most 64 bytes of the name.
    auto refuse = [&](const std::string& why) {
        std::string shown(name.substr(0, 64));
        if (name.size() > 64) shown += "...";
        throw AssetError(folder.string(), "", "\"" + shown + "\" is not an asset name: " + why);
    };
    if (name.empty()) refuse("empty");
    if (name.find('\0') != std::string_view::npos) refuse("holds a NUL byte");
    if (name.front() == '/' || name.find('\\') != std::string_view::npos)
        refuse("it must stay inside the assets folder");
    size_t start = 0;
    // The <= lets a trailing slash count: "a/" ends with an empty part and is refused, as is
    // "a//b".
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            refuse("it must stay inside the assets folder");
        // Room for the ".json" the loaders add.
        if (part.size() + 5 > AssetLimits::kNameBytes)
            refuse("a part is longer than the limit of " +
                   std::to_string(AssetLimits::kNameBytes - 5) + " bytes");
        start = end + 1;
    }
}

}  // namespace hr::platform
