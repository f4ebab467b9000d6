// Names inside names, found with one automaton over all of them.
#include "output/name_overlaps.h"

#include <unordered_map>

namespace {

// The trie of the distinct names with, per node, the longest proper suffix
// that is a node (Fail) and the longest proper suffix that is a whole name
// (Output); reading a name through it meets every name it holds.
class TNameAutomaton {
 public:
  explicit TNameAutomaton(const std::vector<std::string>& patterns) {
    AddNode();
    for (size_t p = 0; p < patterns.size(); ++p) {
      int32_t node = 0;
      for (unsigned char c : patterns[p]) {
        int32_t next = Child(node, c);
        if (next < 0) {
          next = AddNode();
          childList_[static_cast<size_t>(node)].push_back({c, next});
        }
        node = next;
      }
      pattern_[static_cast<size_t>(node)] = static_cast<int32_t>(p);
    }
    // Breadth first, so that every suffix is linked before its extensions.
    std::vector<int32_t> queue{0};
    for (size_t head = 0; head < queue.size(); ++head) {
      const int32_t node = queue[head];
      for (const auto& [c, child] : childList_[static_cast<size_t>(node)]) {
        int32_t fail = node == 0 ? 0 : Step(fail_[static_cast<size_t>(node)], c);
        fail_[static_cast<size_t>(child)] = fail;
        output_[static_cast<size_t>(child)] =
            pattern_[static_cast<size_t>(fail)] >= 0 ? fail : output_[static_cast<size_t>(fail)];
        queue.push_back(child);
      }
    }
  }

  // The node after reading c in node.
  int32_t Step(int32_t node, unsigned char c) const {
    for (;;) {
      int32_t next = Child(node, c);
      if (next >= 0) {
        return next;
      }
      if (node == 0) {
        return 0;
      }
      node = fail_[static_cast<size_t>(node)];
    }
  }
  // The name that ends at node, or -1; the next node down the chain of
  // suffixes that are names, or -1.
  int32_t Pattern(int32_t node) const { return pattern_[static_cast<size_t>(node)]; }
  int32_t Output(int32_t node) const { return output_[static_cast<size_t>(node)]; }

 private:
  // A node has at most one child per byte value: few, looked through.
  int32_t Child(int32_t node, unsigned char c) const {
    for (const auto& [byte, child] : childList_[static_cast<size_t>(node)]) {
      if (byte == c) {
        return child;
      }
    }
    return -1;
  }
  int32_t AddNode() {
    pattern_.push_back(-1);
    fail_.push_back(0);
    output_.push_back(-1);
    childList_.emplace_back();
    return static_cast<int32_t>(pattern_.size() - 1);
  }

  std::vector<std::vector<std::pair<unsigned char, int32_t>>> childList_;
  std::vector<int32_t> pattern_;
  std::vector<int32_t> fail_;
  std::vector<int32_t> output_;
};

}  // namespace

std::vector<int32_t> FirstNamesHolding(const std::vector<std::string>& names) {
  std::unordered_map<std::string, int32_t> patternOf;
  std::vector<std::string> patterns;
  for (const std::string& name : names) {
    if (patternOf.emplace(name, static_cast<int32_t>(patterns.size())).second) {
      patterns.push_back(name);
    }
  }
  const TNameAutomaton automaton(patterns);
  // The first two names that hold each pattern. Once a pattern has both,
  // so have the patterns it ends with, and the walk down the chain stops
  // there; likewise where the current name is recorded already.
  std::vector<int32_t> first(patterns.size(), -1);
  std::vector<int32_t> second(patterns.size(), -1);
  auto record = [&](int32_t node, int32_t j) {
    for (; node >= 0; node = automaton.Output(node)) {
      const size_t p = static_cast<size_t>(automaton.Pattern(node));
      if (second[p] >= 0 || (first[p] == j)) {
        return;
      }
      (first[p] < 0 ? first[p] : second[p]) = j;
    }
  };
  for (size_t j = 0; j < names.size(); ++j) {
    const int32_t holder = static_cast<int32_t>(j);
    int32_t node = 0;
    record(automaton.Pattern(0) >= 0 ? 0 : -1, holder);
    for (unsigned char c : names[j]) {
      node = automaton.Step(node, c);
      record(automaton.Pattern(node) >= 0 ? node : automaton.Output(node), holder);
    }
  }
  std::vector<int32_t> holding(names.size(), -1);
  for (size_t i = 0; i < names.size(); ++i) {
    const size_t p = static_cast<size_t>(patternOf[names[i]]);
    holding[i] = first[p] != static_cast<int32_t>(i) ? first[p] : second[p];
  }
  return holding;
}
