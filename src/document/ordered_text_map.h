// A map from text key to text value that lists its keys in the order they were first added.
// Used to make texts distinct while keeping the order in which they appeared.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kandrel {

class OrderedTextMap {
  public:
    // Adding a key that is already present changes nothing (its value stays as it was).
    // Returns whether the key was new.
    bool Add(const std::string& key, const std::string& value) {
        if (!values_.emplace(key, value).second) return false;
        keys_.push_back(key);
        return true;
    }

    // Removing a key that is absent changes nothing.
    void Remove(const std::string& key) {
        if (values_.erase(key) == 0) return;
        keys_.erase(std::find(keys_.begin(), keys_.end(), key));
    }

    bool Contains(const std::string& key) const { return values_.count(key) != 0; }

    // The value of a key, empty when the key is absent.
    std::string Value(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() ? std::string() : it->second;
    }

    // The keys in insertion order.
    const std::vector<std::string>& Keys() const { return keys_; }
    size_t Size() const { return keys_.size(); }
    bool Empty() const { return keys_.empty(); }
    void Clear() {
        keys_.clear();
        values_.clear();
    }

  private:
    std::vector<std::string> keys_;
    std::unordered_map<std::string, std::string> values_;
};

}  // namespace kandrel
