/*
 * Holds counted references to nodes in a slot array, with an array of update flags beside it.
 * Removal puts a marker in the slot and drops the reference, so indexes stay valid during a
 * traversal. compact() later closes the holes and is meant for moments when nobody is iterating.
 */
#include "scene/world/object_table.h"

#include "scene/camera/dummy_effect.h"

enObjectTable::enObjectTable() : marker_(new enDummyEffect()) {
    objects_.reserve(kInitialSlots);
    flags_.reserve(kInitialSlots);
}

enObjectTable::~enObjectTable() {
    stopAll();
    marker_->Release();
}

enTransform* enObjectTable::marker() const {
    return marker_;
}

void enObjectTable::add(enTransform* node) {
    node->AddRef();
    objects_.push_back(node);
    flags_.push_back(1);
    ++flagged;
}

void enObjectTable::removeAt(int32_t slot) {
    if (slot < 0 || slot >= count()) return;
    enTransform*& entry = objects_[static_cast<size_t>(slot)];
    if (entry == marker_) return;
    enTransform* object = entry;
    // The slot becomes a hole before the release, so code run by the node's destruction no longer
    // finds it here.
    entry = marker_;
    ++holes;
    object->Release();
}

int32_t enObjectTable::removeNode(enTransform* node) {
    int32_t removed = 0;
    for (int32_t i = count() - 1; i >= 0; --i) {
        if (objects_[static_cast<size_t>(i)] == node && node != marker_) {
            removeAt(i);
            ++removed;
        }
    }
    return removed;
}

void enObjectTable::compact() {
    if (holes == 0) return;
    for (size_t i = 0; i < objects_.size(); ++i) {
        // Loops because the slot brought from the end may be a hole too: [A, hole, B, hole]
        // becomes [A, hole, B], then [A, B].
        while (objects_[i] == marker_ && objects_.size() - 1 > i) {
            objects_[i] = objects_.back();
            objects_.pop_back();
        }
        if (objects_[i] == marker_ && objects_.size() - 1 == i) {
            // The hole is the last slot itself.
            objects_.pop_back();
        }
    }
    flags_.resize(objects_.size());
    holes = 0;
}

void enObjectTable::clearUpdateFlags() {
    if (flagged == 0) return;
    for (int32_t& f : flags_) f = 0;
    flagged = 0;
}

void enObjectTable::stopAll() {
    for (int32_t i = 0; i < count(); ++i) {
        enTransform* object = objects_[static_cast<size_t>(i)];
        if (object == marker_) continue;
        object->AddRef();
        removeAt(i);
        object->stopCommand();
        object->Release();
    }
    compact();
}
