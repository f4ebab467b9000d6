// iconv-based conversion between CP932 and UTF-8.
#include "platform/encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <unordered_map>

namespace platform {
namespace {

// Converts through iconv; an input byte that cannot be converted is replaced
// by "?" and skipped, so that any byte sequence yields some text. The
// descriptor is opened once and kept; text of bytes below 0x80 is passed as
// it is when the two code pages agree on them, as CP932 and UTF-8 do.
class TConverter {
 public:
  TConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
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
