// Arrays of open shape passed with their bounds.
#include "codegen/shape_arguments.h"

#include <algorithm>
#include <utility>

#include "codegen/type_text.h"
#include "codegen/unroll_state.h"
#include "frontend/text.h"
#include "regions/driver_inputs.h"

namespace {

// The longest Fortran name.
constexpr size_t kMaxName = 63;

const TToken& At(const TTuneRegion& region, int32_t i) {
  return *(*region.TokenList)[static_cast<size_t>(i)];
}

// Attributes an explicit-shape dummy argument cannot have, or that its
// own dimensions replace.
bool IsOpenShapeAttribute(const TToken& record) {
  return record.Kind == KwAllocatable || record.Kind == KwPointer || record.Kind == KwDimension;
}

}  // namespace

std::vector<int32_t> OpenDimensions(const TTuneRegion& region, const TValData& var) {
  std::vector<int32_t> open;
  // A scalar or an array without dimensions has no open bounds.
  if (!var.IsArray || var.DimCount == 0) {
    return open;
  }
  const int32_t paren = DimensionListOpen(*region.TokenList, var);
  if (paren < 0) {
    return open;
  }
  const std::vector<TDimensionBounds> dims = DimensionList(*region.TokenList, paren);
  for (size_t d = 0; d < dims.size(); ++d) {
    // For B(0:,:) both dimensions give an empty upper bound, so the result is {1, 2}; for A(n,:)
    // it is {2}.
    if (dims[d].Upper.Empty()) {
      open.push_back(static_cast<int32_t>(d) + 1);
    }
  }
  return open;
}

std::vector<std::string> BoundArguments(const TTuneRegion& region, const TValData& var,
                                        const std::string& upper) {
  std::vector<std::string> arguments;
  for (int32_t d : OpenDimensions(region, var)) {
    const std::string dim = std::to_string(d);
    arguments.push_back("lbound(" + var.Name + "," + dim + ")");
    // Two arguments per open dimension, lower then upper, in the same order as BoundDummies names
    // them.
    arguments.push_back(upper.empty() ? "ubound(" + var.Name + "," + dim + ")" : upper);
  }
  return arguments;
}

std::vector<std::string> BoundDummies(const TTuneRegion& region, const TValData& var) {
  std::vector<std::string> names;
  // Leaves six characters of the 63 for the suffix, so "_lb15" still fits.
  const std::string base = var.Name.substr(0, std::min(var.Name.size(), kMaxName - 6));
  for (int32_t d : OpenDimensions(region, var)) {
    const std::string dim = std::to_string(d);
    names.push_back(UniqueName(region, base, "_lb" + dim));
    names.push_back(UniqueName(region, base, "_ub" + dim));
  }
  return names;
}

void AddExplicitShapeDeclaration(const TTuneRegion& region, const TValData& var,
                                 std::vector<std::string>& statements) {
  const std::vector<std::string> dummies = BoundDummies(region, var);
  std::string bounds = "      integer";
  for (size_t k = 0; k < dummies.size(); ++k) {
    bounds += (k == 0 ? " " : ", ") + dummies[k];
  }
  statements.push_back(std::move(bounds));

  std::string type;
  // Type tokens are copied except a comma followed by an open-shape attribute, which is skipped up
  // to the index AttributeEnd returns.
  for (int32_t i = var.TypeStart; i >= 0 && i < var.TypeEnd; ++i) {
    if (At(region, i).Kind == Comma && i + 1 < var.TypeEnd &&
        IsOpenShapeAttribute(At(region, i + 1))) {
      i = AttributeEnd(*region.TokenList, i + 1, var.TypeEnd);
      continue;
    }
    type += At(region, i).SrcText;
  }
  // Without copied declaration tokens, TypeText supplies the type.
  if (var.TypeStart < 0 || !var.TypeDeclared) {
    type = TypeText(region, var);
  }
  const int32_t paren = DimensionListOpen(*region.TokenList, var);
  const std::vector<TDimensionBounds> dims = DimensionList(*region.TokenList, paren);
  std::string text = "(";
  size_t next = 0;
  for (size_t d = 0; d < dims.size(); ++d) {
    text += d == 0 ? "" : ",";
    // Open dimensions take the dummies in pairs and in order, so B(0:,:) becomes
    // (B_lb1:B_ub1,B_lb2:B_ub2); the source lower bound 0 gives way to the dummy that receives
    // LBOUND.
    if (dims[d].Upper.Empty() && next + 1 < dummies.size()) {
      text += dummies[next] + ":" + dummies[next + 1];
      next += 2;
    } else {
      // A fixed dimension is copied from the source, from its lower bound, or from its upper bound
      // when it has none, to the end of its upper bound.
      const int32_t from = dims[d].Lower.Empty() ? dims[d].Upper.From : dims[d].Lower.From;
      text += JoinSource(region, from, dims[d].Upper.To);
    }
  }
  statements.push_back(type + " " + var.Name + text + ")");
}
