// iconv-based conversion between CP932 and UTF-8.
#include "platform/encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <unordered_map>

namespace platform {
namespace {

// Where the characters of text from a code page end after the last one with
// a byte from 0x80: only bytes below 0x80 follow. A CP932 character that
// starts with a lead byte takes the next byte with it, which may be below
// 0x80; in UTF-8 every byte of such a character is from 0x80. After a byte
// that is no character the conversion goes on at the next byte, which may
// pair with another way: where a byte from 0x80 is followed by one that
// can end a CP932 character (0x40 to 0x7E), the text is not cut there,
// and the whole size is returned.
size_t EndOfLastWide(const std::string& text, bool cp932) {
  size_t end = 0;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const bool lead = cp932 && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
    i = std::min(text.size(), i + (lead ? 2 : 1));
    end = i;
  }
  if (cp932 && end > 0 && end < text.size()) {
    const auto last = static_cast<unsigned char>(text[end - 1]);
    const auto next = static_cast<unsigned char>(text[end]);
    if (last >= 0x80 && next >= 0x40 && next <= 0x7E) {
      return text.size();
    }
  }
  return end;
}

// Converts through iconv; an input byte that cannot be converted is replaced
// by "?" and skipped, so that any byte sequence yields some text. The
// descriptor is opened once and kept; text of bytes below 0x80 is passed as
// it is when the two code pages agree on them, as CP932 and UTF-8 do.
class TConverter {
 public:
  TConverter(const char* to, const char* from)
      : cd_(iconv_open(to, from)), fromCp932_(std::string(from) == "CP932") {
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) {
      ascii.push_back(static_cast<char>(c));
    }
    asciiAsIs_ = Open() && Run(ascii) == ascii;
  }
  ~TConverter() {
    if (Open()) {
      iconv_close(cd_);
    }
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  std::string Convert(const std::string& in) {
    if (!Open()) {
      return in;
    }
    if (asciiAsIs_ && std::all_of(in.begin(), in.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      return in;
    }
    // A message often ends in a number or a name after its fixed words
    // ("... : 12"): the characters below 0x80 after the last other one
    // pass as they are, and the rest is converted as a piece of its own.
    const size_t end = asciiAsIs_ ? EndOfLastWide(in, fromCp932_) : in.size();
    if (end < in.size()) {
      return Convert(in.substr(0, end)) + in.substr(end);
    }
    // The fixed pieces of messages come again and again (one per region
    // or case): short texts are converted once.
    if (in.size() > kRemembered) {
      return Run(in);
    }
    auto found = remembered_.find(in);
    if (found != remembered_.end()) {
      return found->second;
    }
    std::string out = Run(in);
    if (remembered_.size() < kRememberedCount) {
      remembered_.emplace(in, out);
    }
    return out;
  }

 private:
  bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::string Run(const std::string& in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
        // EILSEQ or EINVAL: an unconvertible or truncated sequence.
        out.push_back('?');
        ++src;
        --srcLeft;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    return out;
  }

  static constexpr size_t kRemembered = 256;
  static constexpr size_t kRememberedCount = 4096;

  iconv_t cd_;
  const bool fromCp932_;
  bool asciiAsIs_ = false;
  std::unordered_map<std::string, std::string> remembered_;
};

}  // namespace

// A converter per thread: the generators of the output files may run on
// two at once.
std::string Sjis(const std::string& utf8) {
  thread_local TConverter converter("CP932", "UTF-8");
  return converter.Convert(utf8);
}

std::string ToUtf8(const std::string& cp932) {
  thread_local TConverter converter("UTF-8", "CP932");
  return converter.Convert(cp932);
}

}  // namespace platform
