#pragma once
// Re-filing a node in the world partition after it moved: the 3D view's answer to a node's
// reinsertIntoWorld. An owned node is carried by its owner; a node that no cell holds joins the
// world (once, also when the loose table had it); a node whose box centre left its cell's area
// moves to the cell it now belongs to.
class enTransform;
class enWorld;

void ReinsertIntoWorld(enWorld& world, enTransform& node);
