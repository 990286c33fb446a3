#pragma once

// TXKTDynLIFOBuffer: a stack of items on a singly linked list, newest on
// top. With MaxEntries set and CircleMode on, a Put on a full stack drops
// (and disposes of) the oldest item; with CircleMode off it stores nothing.
// There is no index: each NextNode walks from the top.

#include "storage/Xktbuffer.h"

#include <memory>

class TXKTDynLIFOBuffer : public TXKTBuffer {
    CLASSLIB_CLASS(TXKTDynLIFOBuffer, TXKTBuffer)
public:
    TXKTDynLIFOBuffer() = default;
    ~TXKTDynLIFOBuffer() override;

    bool CircleMode() const { return circleMode_; }
    void SetCircleMode(bool value) { circleMode_ = value; }

    TXKTBufferNode FirstNode() const override;
    TXKTBufferNode NextNode(TXKTBufferNode node) const override;
    void* GetItem(TXKTBufferNode node) const override;
    bool isEmpty() const override { return !top_; }
    bool isFull() const override { return MaxEntries() != -1 && Count() >= MaxEntries(); }
    bool Put(void* item) override;
    void* Get() override;
    void Clear() override;

private:
    struct Node {
        void* item = nullptr;
        std::unique_ptr<Node> older;
    };
    void DropOldest();

    std::unique_ptr<Node> top_;
    bool circleMode_ = true;
};
