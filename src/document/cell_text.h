// A cell's UTF-8 text. Nearly every cell of a drawing holds a number or a short name: up to 15
// bytes stay in the cell itself, so that a table of a million cells is built, filled and freed
// without the heap and in a third less memory than a std::string takes; longer texts are
// allocated.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kandrel {

class CellText {
public:
    static constexpr size_t kInline = 15;

    CellText() = default;
    CellText(const CellText& o) {
        if (o.OnHeap())
            Set(o.View());
        else
            TakeBytesOf(o);
    }
    CellText(CellText&& o) noexcept {
        TakeBytesOf(o);
        o.length_ = 0;
    }
    CellText& operator=(const CellText& o) {
        if (this != &o) Set(o.View());
        return *this;
    }
    CellText& operator=(CellText&& o) noexcept {
        if (this != &o) {
            Free();
            TakeBytesOf(o);
            o.length_ = 0;
        }
        return *this;
    }
    CellText& operator=(std::string_view text) {
        Set(text);
        return *this;
    }
    ~CellText() { Free(); }

    std::string_view View() const {
        return OnHeap() ? std::string_view(HeapBlock() + sizeof(size_t), HeapSize())
                        : std::string_view(bytes_, length_);
    }
    operator std::string_view() const { return View(); }
    bool empty() const { return length_ == 0; }  // a text on the heap is never empty
    void clear() {
        Free();
        length_ = 0;
    }
    // A text of at most kInline bytes at p, which must have kInline bytes readable: copied
    // whole, so that the copy does not depend on the length.
    void SetShort(const char* p, size_t length) {
        Free();
        std::memcpy(bytes_, p, kInline);
        length_ = static_cast<std::uint8_t>(length);
    }

    bool operator==(const CellText& o) const { return View() == o.View(); }

private:
    static constexpr std::uint8_t kOnHeap = 0xFF;

    bool OnHeap() const { return length_ == kOnHeap; }
    // A heap block holds the size, then the bytes.
    char* HeapBlock() const {
        char* block;
        std::memcpy(&block, bytes_, sizeof block);
        return block;
    }
    size_t HeapSize() const {
        size_t size;
        std::memcpy(&size, HeapBlock(), sizeof size);
        return size;
    }
    void Free() {
        if (OnHeap()) delete[] HeapBlock();
    }
    void TakeBytesOf(const CellText& o) {
        std::memcpy(bytes_, o.bytes_, kInline);
        length_ = o.length_;
    }
    // `text` may lie within this text.
    void Set(std::string_view text) {
        if (text.size() <= kInline) {
            char copy[kInline];
            if (!text.empty()) std::memcpy(copy, text.data(), text.size());
            Free();
            std::memcpy(bytes_, copy, text.size());
            length_ = static_cast<std::uint8_t>(text.size());
            return;
        }
        const size_t size = text.size();
        char* block = new char[sizeof size + size];
        std::memcpy(block, &size, sizeof size);
        std::memcpy(block + sizeof size, text.data(), size);
        Free();
        std::memcpy(bytes_, &block, sizeof block);
        length_ = kOnHeap;
    }

    char bytes_[kInline];  // the text, or the heap block's address
    std::uint8_t length_ = 0;
};

}  // namespace kandrel
