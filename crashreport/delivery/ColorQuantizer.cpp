#include "delivery/ColorQuantizer.h"

namespace crashreport {

struct TOctreeQuantizer::Node {
    bool Leaf = false;
    std::uint32_t Count = 0;
    std::uint32_t RedSum = 0, GreenSum = 0, BlueSum = 0;
    Node* NextReducible = nullptr;
    std::array<std::unique_ptr<Node>, 8> Children;
};

TOctreeQuantizer::TOctreeQuantizer() : Root(std::make_unique<Node>())
{
    Reducible[0] = Root.get();
}

TOctreeQuantizer::~TOctreeQuantizer() = default;

void TOctreeQuantizer::AddPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    Node* node = Root.get();
    for (int level = 0; !node->Leaf; ++level) {
        int bit = 7 - level;
        int index = ((red >> bit) & 1) * 4 + ((green >> bit) & 1) * 2 + ((blue >> bit) & 1);
        auto& child = node->Children[index];
        if (!child) {
            child = std::make_unique<Node>();
            if (level + 1 == 8) {
                child->Leaf = true;
                ++Leaves;
            } else {
                child->NextReducible = Reducible[level + 1];
                Reducible[level + 1] = child.get();
            }
        }
        node = child.get();
    }
    ++node->Count;
    node->RedSum += red;
    node->GreenSum += green;
    node->BlueSum += blue;
    while (Leaves > kMaxColors)
        Reduce();
}

void TOctreeQuantizer::AddBgrRow(const std::uint8_t* row, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i, row += 3)
        AddPixel(row[2], row[1], row[0]);
}

void TOctreeQuantizer::Reduce()
{
    int level = 7;
    while (level > 0 && !Reducible[level])
        --level;
    Node* node = Reducible[level];
    if (!node)
        return;
    Reducible[level] = node->NextReducible;
    std::size_t children = 0;
    for (auto& child : node->Children) {
        if (!child)
            continue;
        node->Count += child->Count;
        node->RedSum += child->RedSum;
        node->GreenSum += child->GreenSum;
        node->BlueSum += child->BlueSum;
        child.reset();
        ++children;
    }
    node->Leaf = true;
    Leaves -= children - 1;
}

namespace {

template <class Node>
void CollectLeaves(const Node* node, std::array<TRgbEntry, TOctreeQuantizer::kMaxColors>& palette,
                   std::size_t& used)
{
    if (node->Leaf) {
        if (used < palette.size() && node->Count != 0)
            palette[used++] = {static_cast<std::uint8_t>(node->RedSum / node->Count),
                               static_cast<std::uint8_t>(node->GreenSum / node->Count),
                               static_cast<std::uint8_t>(node->BlueSum / node->Count)};
        return;
    }
    for (const auto& child : node->Children)
        if (child)
            CollectLeaves(child.get(), palette, used);
}

} // namespace

std::array<TRgbEntry, TOctreeQuantizer::kMaxColors> TOctreeQuantizer::Palette() const
{
    std::array<TRgbEntry, kMaxColors> palette{};
    std::size_t used = 0;
    CollectLeaves(Root.get(), palette, used);
    return palette;
}

} // namespace crashreport
