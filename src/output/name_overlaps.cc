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
    AddNode(0);
    for (size_t p = 0; p < patterns.size(); ++p) {
      int32_t node = 0;
      for (unsigned char c : patterns[p]) {
        int32_t next = Child(node, c);
        if (next < 0) {
          next = AddNode(c);
          // Children stay in the order they were added.
          const size_t parent = static_cast<size_t>(node);
          if (lastChild_[parent] < 0) {
            firstChild_[parent] = next;
          } else {
            nextSibling_[static_cast<size_t>(lastChild_[parent])] = next;
          }
          lastChild_[parent] = next;
        }
        node = next;
      }
      pattern_[static_cast<size_t>(node)] = static_cast<int32_t>(p);
    }
    // Breadth first, so that every suffix is linked before its extensions.
    std::vector<int32_t> queue{0};
    for (size_t head = 0; head < queue.size(); ++head) {
      const int32_t node = queue[head];
      for (int32_t child = firstChild_[static_cast<size_t>(node)]; child >= 0;
           child = nextSibling_[static_cast<size_t>(child)]) {
        const unsigned char c = byte_[static_cast<size_t>(child)];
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
    for (int32_t child = firstChild_[static_cast<size_t>(node)]; child >= 0;
         child = nextSibling_[static_cast<size_t>(child)]) {
      if (byte_[static_cast<size_t>(child)] == c) {
        return child;
      }
    }
    return -1;
  }
  // A node reached by byte c from its parent.
  int32_t AddNode(unsigned char c) {
    pattern_.push_back(-1);
    fail_.push_back(0);
    output_.push_back(-1);
    byte_.push_back(c);
    firstChild_.push_back(-1);
    lastChild_.push_back(-1);
    nextSibling_.push_back(-1);
    return static_cast<int32_t>(pattern_.size() - 1);
  }

  // The children of a node, linked in the order they were added; nodes are
  // kept in flat tables rather than a list of children each.
  std::vector<unsigned char> byte_;
  std::vector<int32_t> firstChild_;
  std::vector<int32_t> lastChild_;
  std::vector<int32_t> nextSibling_;
  std::vector<int32_t> pattern_;
  std::vector<int32_t> fail_;
  std::vector<int32_t> output_;
};

}  // namespace

std::vector<int32_t> FirstNamesHolding(const std::vector<std::string>& names) {
  std::unordered_map<std::string, int32_t> patternOf;
  patternOf.reserve(names.size());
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
