// Declarations of the tuning driver's copies.
#include "codegen/driver_copies.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

#include "codegen/type_text.h"
#include "frontend/text.h"
#include "regions/driver_inputs.h"

namespace {

class TCopyWriter {
 public:
  TCopyWriter(const TTuneRegion& region, bool dynamic, TCodeWriter& w)
      : region_(region), list_(*region.TokenList), size_(dynamic ? "N" : "NN"), w_(w) {
    for (const TRegionVar& entry : region.RegionVars) {
      if (entry.Passed && entry.Var != nullptr && IsDriverConstant(*entry.Var)) {
        constants_.insert(entry.Var);
      }
    }
  }

  // Declares vars[k] under names[k] when names are given.
  void Write(const std::vector<const TValData*>& vars, const std::vector<std::string>* names) {
    std::string line;
    std::vector<std::string> constants;
    int32_t start = -1;
    for (size_t k = 0; k < vars.size(); ++k) {
      const TValData& var = *vars[k];
      const std::string& name = names != nullptr && k < names->size() ? (*names)[k] : var.Name;
      Rewrite(var);
      const bool copies = CopiesDeclarationType(var);
      if (!copies || start == -1 || var.TypeStart != start) {
        Declaration(line, constants);
        line = copies ? CopiedText(var.TypeStart, var.TypeEnd, true) : TypeText(region_, var);
        start = copies && !line.empty() ? var.TypeStart : -1;
        if (line.empty()) {
          continue;  // a name known only as a function
        }
      } else {
        line += ",";
      }
      line += ' ';
      line += name;
      line += CopiedText(var.DimStart, var.DimEnd, false);
      if (IsDriverConstant(var)) {
        constants.push_back("      parameter ( " + var.Name + " = " +
                            std::to_string(static_cast<int32_t>(var.Value)) + " )");
      }
    }
    Declaration(line, constants);
  }

 private:
  const TToken& At(int32_t i) const { return *list_[static_cast<size_t>(i)]; }

  // The pending declaration line, then the values of the named constants
  // it declares.
  void Declaration(std::string& line, std::vector<std::string>& constants) {
    if (!line.empty()) {
      w_.Folded(line);
    }
    for (const std::string& constant : constants) {
      w_.Folded(constant);
    }
    line.clear();
    constants.clear();
  }

  // The blanks before a record's text in the source.
  std::string BlanksBefore(int32_t i) const {
    const TToken& record = At(i);
    std::string_view source = record.SrcText;
    if (source.size() >= record.Text.size() &&
        source.compare(source.size() - record.Text.size(), record.Text.size(), record.Text) == 0) {
      return std::string(source.substr(0, source.size() - record.Text.size()));
    }
    return "";
  }

  // A bound a local of the driver can have: made of literals, problem-size
  // names, named constants the driver declares with their values and
  // intrinsic functions.
  bool Compiles(const TRecordSpan& span) const {
    if (span.Empty()) {
      return false;  // a deferred or assumed shape
    }
    if (span.To - span.From == 1 && At(span.From).Kind == Operator && At(span.From).Text == "*") {
      return false;  // assumed size
    }
    for (int32_t i = span.From; i < span.To; ++i) {
      const TValData* var = At(i).Var;
      if (var != nullptr && !IsSizeName(var->Name) && constants_.count(var) == 0 &&
          !(var->IsArray && var->DimCount == 0)) {
        return false;
      }
    }
    return true;
  }

  // The old way of writing an assumed size: a dummy argument whose last
  // upper bound is 1 (A(LDA,1), X(1)).
  bool OldAssumedSize(const TValData& var, const TRecordSpan& upper) const {
    return var.IsArgument && upper.To - upper.From == 1 && At(upper.From).Kind == IntConst &&
           At(upper.From).Text == "1";
  }

  // Notes the texts that replace a dimension list the driver cannot copy
  // and an assumed or variable character length.
  void Rewrite(const TValData& var) {
    replaced_.clear();
    auto dimensions = [&](int32_t open) {
      const std::vector<TDimensionBounds> dims = DimensionList(list_, open);
      bool rewrite = false;
      for (size_t d = 0; d < dims.size(); ++d) {
        const bool last = d + 1 == dims.size();
        rewrite = rewrite || !Compiles(dims[d].Upper) ||
                  (!dims[d].Lower.Empty() && !Compiles(dims[d].Lower)) ||
                  (last && OldAssumedSize(var, dims[d].Upper));
      }
      if (!rewrite || dims.empty()) {
        return;
      }
      std::string text = "(";
      for (size_t d = 0; d < dims.size(); ++d) {
        text += d == 0 ? "" : ",";
        text += Dimension(var, dims[d], d + 1 == dims.size());
      }
      replaced_[open] = {dims.back().Upper.To, text + ")"};
    };
    if (var.DimStart >= 0) {
      dimensions(var.DimStart);
    }
    for (int32_t i = var.TypeStart; i >= 0 && i + 1 < var.TypeEnd; ++i) {
      if (At(i).Kind == KwDimension && At(i + 1).Kind == LParen) {
        dimensions(i + 1);
      }
    }
    const TRecordSpan length = CharacterLength(list_, var);
    if (!length.Empty() && !Compiles(length)) {
      replaced_[length.From] = {length.To - 1,
                                BlanksBefore(length.From) + std::to_string(kAssumedLength)};
    }
  }

  // One dimension of a copy: kept when the driver can declare it; else its
  // upper bound becomes NN and a lower bound it cannot keep -NN, so that
  // the region's view of the array, bounded by values of at most the
  // problem size, fits inside.
  std::string Dimension(const TValData& var, const TDimensionBounds& dim, bool last) const {
    const bool lowerKept = dim.Lower.Empty() || Compiles(dim.Lower);
    const bool upperKept = Compiles(dim.Upper) && !(last && OldAssumedSize(var, dim.Upper));
    std::string text;
    if (!dim.Lower.Empty()) {
      text = lowerKept ? CopiedText(dim.Lower.From, dim.Lower.To, false)
                       : BlanksBefore(dim.Lower.From) + "-" + size_;
      text += ":";
    }
    if (upperKept) {
      return text + CopiedText(dim.Upper.From, dim.Upper.To, false);
    }
    return text + (dim.Upper.Empty() ? "" : BlanksBefore(dim.Upper.From)) + size_;
  }

  // The source text of the records from..to (exclusive) for a declaration
  // of the driver: N, NX, NY and NZ become NN (N in a Dynamic driver, whose
  // argument N sizes its copies), keeping the blanks before them; the noted
  // dimension lists and lengths are replaced; in a type part the attributes
  // a local copy may not have (intent, optional, value, allocatable,
  // pointer) are left out with their comma.
  std::string CopiedText(int32_t from, int32_t to, bool typePart) const {
    const int32_t end = std::min(to, static_cast<int32_t>(list_.size()));
    std::string text;
    for (int32_t i = from; i >= 0 && i < end; ++i) {
      const TToken& record = At(i);
      auto replaced = replaced_.find(i);
      if (replaced != replaced_.end()) {
        text += replaced->second.second;
        i = replaced->second.first;
        continue;
      }
      if (typePart && record.Kind == Comma && i + 1 < end && IsDroppedAttribute(i + 1)) {
        i = AttributeEnd(list_, i + 1, end);
        continue;
      }
      std::string_view source = record.SrcText;
      std::string_view word = record.Text;
      if (record.Kind == Word && IsSizeName(word) && source.size() >= word.size() &&
          source.compare(source.size() - word.size(), word.size(), word) == 0) {
        text += source.substr(0, source.size() - word.size());
        text += size_;
      } else {
        text += source;
      }
    }
    return text;
  }

  bool IsDroppedAttribute(int32_t i) const {
    const TToken& record = At(i);
    return record.Kind == KwIntent || record.Kind == KwOptional || record.Kind == KwAllocatable ||
           record.Kind == KwPointer || SameText(record.Text, "value");
  }

  const TTuneRegion& region_;
  const TTokenList& list_;
  const std::string size_;
  TCodeWriter& w_;
  std::unordered_set<const TValData*> constants_;
  // The variable being declared: the first record of a replaced text, with
  // the last record it replaces and the text.
  std::map<int32_t, std::pair<int32_t, std::string>> replaced_;
};

}  // namespace

void WriteDriverCopies(const TTuneRegion& region, const std::vector<const TValData*>& vars,
                       bool dynamic, TCodeWriter& w) {
  TCopyWriter(region, dynamic, w).Write(vars, nullptr);
}

void WriteRenamedDriverCopies(const TTuneRegion& region, const std::vector<const TValData*>& vars,
                              const std::vector<std::string>& names, bool dynamic, TCodeWriter& w) {
  TCopyWriter(region, dynamic, w).Write(vars, &names);
}
