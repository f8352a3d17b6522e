#pragma once
// A mover's hold on a node it aims at or turns (a target, a part): one counted reference, so that
// a target that dies in the middle of a flight is still there to be read until the mover lets it
// go. The node the mover moves (its owner) is never counted: it holds the mover, and a count back
// would keep both alive for ever.
#include "scene/transform.h"

class enHeldNode {
public:
    enHeldNode() = default;
    ~enHeldNode() { reset(); }
    enHeldNode(const enHeldNode&) = delete;
    enHeldNode& operator=(const enHeldNode&) = delete;

    // Holds the node (none for null); the owner is kept without a count.
    void hold(enTransform* node, const enTransform* owner) {
        if (node == node_) return;
        reset();
        node_ = node;
        counted_ = node && node != owner;
        if (counted_) node_->AddRef();
    }
    void reset() {
        enTransform* node = node_;
        const bool counted = counted_;
        node_ = nullptr;
        counted_ = false;
        if (counted) node->Release();
    }
    enTransform* get() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }
    enTransform* operator->() const { return node_; }

private:
    enTransform* node_ = nullptr;
    bool counted_ = false;
};
