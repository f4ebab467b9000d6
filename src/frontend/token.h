// The record that carries the Fortran source through every pass: one token,
// one comment line or one end-of-statement mark. The whole source is one
// flat list of them; a statement is the run of records up to and including
// an EndOfStatement record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TScript;
class TValData;

enum TokenKind : int8_t {
  Word = -1,
  Sentinel = 0,
  EndOfStatement = 1,
  BangComment = 2,
  ColumnComment = 3,
  StringConst = 4,
  IntConst = 5,
  RealConst = 6,
  Label = 7,
  // Keyword kinds, one per word of the keyword table.
  KwProgram = 8,
  KwSubroutine,
  KwFunction,
  KwModule,
  KwInterface,
  KwContains,
  KwUse,
  KwInclude,
  KwCommon,
  KwInteger,
  KwReal,
  KwDoublePrecision,
  KwCharacter,
  KwLogical,
  KwComplex,
  KwImplicit,
  KwType,
  KwNamelist,
  KwAllocatable,
  KwPointer,
  KwTarget,
  KwSave,
  KwPrivate,
  KwPublic,
  KwExternal,
  KwIntrinsic,
  KwIntent,
  KwOptional,
  KwWhere,
  KwAllocate,
  KwDeallocate,
  KwNullify,
  KwIf,
  KwThen,
  KwElse,
  KwElseIf,
  KwEndIf,
  KwDo,
  KwEndDo,
  KwSelect,
  KwCase,
  KwGoto,
  KwDoWhile,
  KwCall,
  KwReturn,
  KwStop,
  KwEnd,
  KwRead,
  KwWrite,
  KwPrint,
  KwBackspace,
  KwInquire,
  KwRewind,
  KwClose,
  KwOpen,
  KwEndFile,
  KwFormat,
  KwAssociated,
  KwContinue,
  KwCycle,
  KwData,
  KwDimension,
  KwExit,
  KwParameter = 71,
  Assign = 72,
  LParen = 73,
  RParen = 74,
  Comma = 75,
  Colon = 76,
  DoubleColon = 77,
  Operator = 78,
};

// How an occurrence of a variable is used.
enum class AccessKind : uint8_t {
  None = 0,
  Read = 1,
  Write = 2,
  ReadWrite = 3,
};

// Text without its leading and trailing bytes up to 0x20 (blanks and
// control bytes).
std::string_view TrimmedView(std::string_view text);

// A record owns the directive record hung on it, yet the front end does not
// depend on the directive subsystem: this deleter is defined beside TScript,
// so a record can be destroyed where TScript is only declared.
struct TScriptDeleter {
  void operator()(TScript* script) const;
};
using TScriptPtr = std::unique_ptr<TScript, TScriptDeleter>;

class TToken {
 public:
  // Text is trimmed of leading and trailing bytes up to 0x20; position and
  // line come from the reader's state at the moment the record is made.
  // The record keeps a view of text: its bytes must live as long as the
  // record (a literal, or bytes kept by the list's TTokenList::Keep).
  TToken(std::string_view text, TokenKind kind, int32_t srcPos, int32_t line)
      : Text(NeedsTrim(text) ? TrimmedView(text) : text),
        SrcPos(srcPos),
        Line(kind == EndOfStatement ? line - 1 : line),
        Kind(kind),
        EndDoShared(false),
        SliceCut(false) {}
  ~TToken();
  TToken(const TToken&) = delete;
  TToken& operator=(const TToken&) = delete;

  std::string_view Text;
  std::string_view SrcText;
  TValData* Var = nullptr;
  TScriptPtr Script;
  int32_t SrcPos;
  int32_t Index = -1;
  int32_t Line;
  int32_t Unit = 0;
  int32_t UnitDepth = 0;
  int32_t BlockDepth = 0;
  int32_t EndDoIndex = -1;
  // The one-byte fields together, where they cost no padding.
  TokenKind Kind;
  AccessKind Access = AccessKind::None;
  int8_t Priority = 1;
  // Pass 2, on a DO record: another loop ends on the same statement (DO 10
  // I ... DO 10 J ... 10 CONTINUE).
  bool EndDoShared : 1;
  // The slice leaves bytes of the file out (the card columns of fixed
  // form): the whole slice is kept just before SrcText (see KeepCutSlice).
  bool SliceCut : 1;

  // The bytes of the file the record's slice holds, carriage returns left
  // out: what the transformed source copies where it keeps a line.
  std::string_view ExactText() const;

  // The value of an IntConst or RealConst record: its longest numeric
  // prefix as the lexer reads it, 0 when it has none.
  double NumberValue() const;

  // A source makes records by the hundred thousand: they share large
  // blocks of memory instead of one allocation each. Mostly a record takes
  // the next slot of the block being filled.
  static void* operator new(size_t size) {
    if (size == sizeof(TToken) && nextSlot_ != slotsEnd_) {
      void* slot = nextSlot_;
      nextSlot_ += sizeof(TToken);
      return slot;
    }
    return NewRecord(size);
  }
  static void operator delete(void* record, size_t size);
  // Once this thread has made its records: the slots left in the block it
  // fills are given back; when no thread makes more (allDone), the block
  // made ready for the next records too.
  static void GiveBackSpareSlots(bool allDone);

 private:
  // A freed slot, a new block, or a record of its own.
  static void* NewRecord(size_t size);
  // The free slots of the block this thread fills, [nextSlot_, slotsEnd_);
  // none where every record is an allocation of its own (the sanitizer
  // builds). Each thread that makes records has blocks of its own.
  static inline thread_local unsigned char* nextSlot_ = nullptr;
  static inline thread_local unsigned char* slotsEnd_ = nullptr;

  // Whether text begins or ends with a byte up to 0x20: most record texts
  // do not, and need no trimming.
  static bool NeedsTrim(std::string_view text) {
    return !text.empty() && (static_cast<unsigned char>(text.front()) <= 0x20 ||
                             static_cast<unsigned char>(text.back()) <= 0x20);
  }
};

// The bytes the records' texts stand in: a copy of the source, and the
// texts the reader and the lexer make that are no slice of it (strings with
// doubled quotes, words across continuation lines, joined keywords, slices
// without their carriage returns). Kept texts never move.
class TTextStore {
 public:
  explicit TTextStore(std::string source = {}) : source_(std::move(source)) {}
  TTextStore(const TTextStore&) = delete;
  TTextStore& operator=(const TTextStore&) = delete;

  const std::string& Source() const { return source_; }
  // A copy of text that lives as long as the store.
  std::string_view Keep(std::string_view text);
  // A slice with bytes left out, kept so that the record's ExactText finds
  // the whole slice: exact, its length, then slice.
  std::string_view KeepCutSlice(std::string_view slice, std::string_view exact);
  // Takes over the texts other keeps (not its source): they live on, where
  // they are, as long as this store.
  void Adopt(TTextStore& other);

 private:
  char* Take(size_t size);

  std::string source_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;
  size_t room_ = 0;
};

// The records in source order, with the store their texts stand in.
class TTokenList : public std::vector<std::unique_ptr<TToken>> {
 public:
  TTokenList() : texts_(std::make_unique<TTextStore>()) {}
  explicit TTokenList(std::string source)
      : texts_(std::make_unique<TTextStore>(std::move(source))) {}

  // A list moved from has no store until it keeps a text again.
  const TTextStore& Texts() const { return texts_ ? *texts_ : NoTexts(); }
  std::string_view Keep(std::string_view text) { return Store().Keep(text); }
  TTextStore& Store() {
    if (!texts_) {  // a list moved from and used again
      texts_ = std::make_unique<TTextStore>();
    }
    return *texts_;
  }

 private:
  static const TTextStore& NoTexts();

  std::unique_ptr<TTextStore> texts_;
};

// Removes leading and trailing bytes up to 0x20 (blanks and control bytes).
std::string TrimControl(std::string_view text);

// The name of a kind as a debug dump shows it ("Word", "DO", "Assign", ...).
std::string KindName(TokenKind kind);

// One line per record: index, kind, text and source slice, for tests.
std::string Dump(const TTokenList& list);
