// Construction, trimming and debug dumps of statement records.
#include "frontend/token.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "frontend/keywords.h"
#include "frontend/lexer.h"
#include "platform/memory.h"

std::string_view TrimmedView(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) {
    ++begin;
  }
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) {
    --end;
  }
  return text.substr(begin, end - begin);
}

TToken::~TToken() = default;

double TToken::NumberValue() const {
  double value = 0.0;
  bool isInteger = false;
  ReadNumber(Text, value, isInteger);
  return value;
}

std::string_view TToken::ExactText() const {
  if (!SliceCut) {
    return SrcText;
  }
  uint32_t length = 0;
  const char* lengthAt = SrcText.data() - sizeof length;
  std::memcpy(&length, lengthAt, sizeof length);
  return std::string_view(lengthAt - length, length);
}

namespace {

// Kept texts share blocks of this size; a longer one gets a block of its
// own.
constexpr size_t kTextBlock = 64 * 1024;

}  // namespace

char* TTextStore::Take(size_t size) {
  if (size > room_ - used_ || blocks_.empty()) {
    if (size > kTextBlock / 4) {
      // A block of its own, put before the shared one in use so that the
      // latter stays the last.
      auto own = std::make_unique<char[]>(size);
      char* bytes = own.get();
      blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(own));
      return bytes;
    }
    blocks_.push_back(std::make_unique<char[]>(kTextBlock));
    used_ = 0;
    room_ = kTextBlock;
  }
  char* bytes = blocks_.back().get() + used_;
  used_ += size;
  return bytes;
}

void TTextStore::Adopt(TTextStore& other) {
  // The block in use stays the last.
  const auto at = blocks_.empty() ? blocks_.end() : blocks_.end() - 1;
  blocks_.insert(at, std::make_move_iterator(other.blocks_.begin()),
                 std::make_move_iterator(other.blocks_.end()));
  other.blocks_.clear();
  other.used_ = other.room_ = 0;
}

const TTextStore& TTokenList::NoTexts() {
  static const TTextStore* none = new TTextStore();  // outlives every list
  return *none;
}

std::string_view TTextStore::Keep(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  char* bytes = Take(text.size());
  std::memcpy(bytes, text.data(), text.size());
  return std::string_view(bytes, text.size());
}

std::string_view TTextStore::KeepCutSlice(std::string_view slice, std::string_view exact) {
  const uint32_t length = static_cast<uint32_t>(exact.size());
  char* bytes = Take(exact.size() + sizeof length + slice.size());
  if (!exact.empty()) {
    std::memcpy(bytes, exact.data(), exact.size());
  }
  std::memcpy(bytes + exact.size(), &length, sizeof length);
  char* sliceBytes = bytes + exact.size() + sizeof length;
  if (!slice.empty()) {
    std::memcpy(sliceBytes, slice.data(), slice.size());
  }
  return std::string_view(sliceBytes, slice.size());
}

// The sanitizer builds give every record an allocation of its own, so that
// they see each record's bounds and lifetime.
#if defined(__SANITIZE_ADDRESS__)
#define VEXNOR_RECORD_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXNOR_RECORD_POOL 0
#endif
#endif
#ifndef VEXNOR_RECORD_POOL
#define VEXNOR_RECORD_POOL 1
#endif

namespace {

// Slots of one record's size taken from blocks that grow from a thousand
// slots to about a megabyte; a freed slot is taken again first. A new block
// is backed with memory in one step: a large source fills tens of megabytes
// with records, and page by page that costs twice the time. The blocks stay
// until the process ends. Threads that make records at once share the pool,
// each filling a block of its own.
class TRecordPool {
 public:
  // A freed slot, or else a new block whose slots [first, end) the caller
  // hands out (first is taken here).
  void* Take(unsigned char*& first, unsigned char*& end) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_ != nullptr) {
      TFree* slot = free_;
      free_ = slot->Next;
      return slot;
    }
    NewBlock();
    unsigned char* bytes = blocks_.back()[0].Bytes;
    first = bytes + sizeof(TSlot);
    end = bytes + blockSlots_ * sizeof(TSlot);
    return bytes;
  }
  // The block made ready for the next records will not be used: its
  // memory goes back once its backing is done, and the block itself stays
  // allocated, as the backing asks.
  void RetireNext() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (next_ == nullptr) {
      return;
    }
    platform::GiveBackMemoryBeside(next_.get(), kLastBlockSlots * sizeof(TSlot));
    retired_.push_back(std::move(next_));
  }
  void Give(void* record) {
    std::lock_guard<std::mutex> lock(mutex_);
    TFree* slot = static_cast<TFree*>(record);
    slot->Next = free_;
    free_ = slot;
  }

 private:
  struct TFree {
    TFree* Next;
  };
  struct TSlot {
    alignas(TToken) unsigned char Bytes[sizeof(TToken)];
  };
  static constexpr size_t kFirstBlockSlots = 1024;
  static constexpr size_t kLastBlockSlots = (size_t{1} << 20) / sizeof(TSlot);

  // Once the blocks have their largest size, the next one is made and
  // backed with memory beside the run while this one fills.
  void NewBlock() {
    blockSlots_ = blocks_.empty() ? kFirstBlockSlots : std::min(2 * blockSlots_, kLastBlockSlots);
    if (next_ != nullptr && blockSlots_ == kLastBlockSlots) {
      blocks_.push_back(std::move(next_));
    } else {
      blocks_.emplace_back(new TSlot[blockSlots_]);  // left uninitialised
      platform::BackWithMemory(blocks_.back().get(), blockSlots_ * sizeof(TSlot));
    }
    if (blockSlots_ == kLastBlockSlots) {
      next_.reset(new TSlot[kLastBlockSlots]);
      platform::BackWithMemoryBeside(next_.get(), kLastBlockSlots * sizeof(TSlot));
    }
  }

  std::mutex mutex_;  // over the rest
  std::vector<std::unique_ptr<TSlot[]>> blocks_;
  std::unique_ptr<TSlot[]> next_;
  std::vector<std::unique_ptr<TSlot[]>> retired_;  // given back, never used
  size_t blockSlots_ = 0;
  TFree* free_ = nullptr;
};

TRecordPool& Pool() {
  static TRecordPool* const pool = new TRecordPool();  // outlives every record
  return *pool;
}

}  // namespace

void* TToken::NewRecord(size_t size) {
  if (!VEXNOR_RECORD_POOL || size != sizeof(TToken)) {
    return ::operator new(size);
  }
  return Pool().Take(nextSlot_, slotsEnd_);
}

void TToken::GiveBackSpareSlots(bool allDone) {
  if (!VEXNOR_RECORD_POOL) {
    return;
  }
  if (nextSlot_ != nullptr && slotsEnd_ > nextSlot_) {
    platform::GiveBackMemory(nextSlot_, static_cast<size_t>(slotsEnd_ - nextSlot_));
  }
  nextSlot_ = slotsEnd_ = nullptr;
  if (allDone) {
    Pool().RetireNext();
  }
}

void TToken::operator delete(void* record, size_t size) {
  if (!VEXNOR_RECORD_POOL || size != sizeof(TToken)) {
    ::operator delete(record);
    return;
  }
  Pool().Give(record);
}

std::string TrimControl(std::string_view text) { return std::string(TrimmedView(text)); }

std::string KindName(TokenKind kind) {
  switch (kind) {
    case Word: return "Word";
    case Sentinel: return "Sentinel";
    case EndOfStatement: return "EndOfStatement";
    case BangComment: return "BangComment";
    case ColumnComment: return "ColumnComment";
    case StringConst: return "StringConst";
    case IntConst: return "IntConst";
    case RealConst: return "RealConst";
    case Label: return "Label";
    case Assign: return "Assign";
    case LParen: return "LParen";
    case RParen: return "RParen";
    case Comma: return "Comma";
    case Colon: return "Colon";
    case DoubleColon: return "DoubleColon";
    case Operator: return "Operator";
    default: break;
  }
  if (const char* word = KeywordWord(kind)) {
    return word;
  }
  return "Kind" + std::to_string(static_cast<int>(kind));
}

namespace {

// Shows control bytes of a slice as escapes so that one record is one line.
std::string Visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned char>(c));
      out += buffer;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string Dump(const TTokenList& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    const TToken& t = *list[i];
    out += std::to_string(i) + " " + KindName(t.Kind) + " [" + Visible(t.Text) + "] {" +
           Visible(t.SrcText) + "}\n";
  }
  return out;
}
