#pragma once

// cRedBlackTree<Node>: the balancing of an intrusive red-black tree whose nodes carry
// parent, child[2] (0: lesser keys, 1: greater) and red. Its owner keeps the root, does the
// ordered descent and links a new node as a red leaf; these functions keep the tree
// balanced after the insert and take a node out, nodes keeping their addresses. Owns and
// allocates nothing. One thread at a time.

template <class Node>
class cRedBlackTree {
public:
    // node was just linked, red, as a leaf (or as the root).
    static void BalanceAfterInsert(Node** root, Node* node)
    {
        while (IsRed(node->parent)) {
            Node* parent = node->parent;
            Node* const grand = parent->parent; // a red node is never the root
            const int side = parent == grand->child[0] ? 0 : 1;
            Node* const uncle = grand->child[1 - side];
            if (IsRed(uncle)) {
                parent->red = false;
                uncle->red = false;
                grand->red = true;
                node = grand;
                continue;
            }
            if (node == parent->child[1 - side]) {
                node = parent;
                Rotate(root, node, side);
                parent = node->parent;
            }
            parent->red = false;
            grand->red = true;
            Rotate(root, grand, 1 - side);
        }
        (*root)->red = false;
    }

    // Unlinks node from the tree; its links are left as they were.
    static void Remove(Node** root, Node* node)
    {
        Node* child = nullptr;
        Node* childParent = nullptr;
        bool removedRed = node->red;
        if (node->child[0] == nullptr || node->child[1] == nullptr) {
            child = node->child[0] != nullptr ? node->child[0] : node->child[1];
            childParent = node->parent;
            Replace(root, node, child);
        } else {
            // The next node in order takes the removed node's place and colour.
            Node* next = node->child[1];
            while (next->child[0] != nullptr) {
                next = next->child[0];
            }
            removedRed = next->red;
            child = next->child[1];
            if (next->parent == node) {
                childParent = next;
            } else {
                childParent = next->parent;
                Replace(root, next, next->child[1]);
                next->child[1] = node->child[1];
                next->child[1]->parent = next;
            }
            Replace(root, node, next);
            next->child[0] = node->child[0];
            next->child[0]->parent = next;
            next->red = node->red;
        }
        if (!removedRed) {
            BalanceAfterRemove(root, child, childParent);
        }
    }

    static bool IsRed(const Node* node) { return node != nullptr && node->red; }

private:
    // The child opposite side takes node's place and node becomes its child on side: side
    // 0 turns the subtree left, 1 right.
    static void Rotate(Node** root, Node* node, int side)
    {
        Node* const up = node->child[1 - side];
        node->child[1 - side] = up->child[side];
        if (up->child[side] != nullptr) {
            up->child[side]->parent = node;
        }
        Replace(root, node, up);
        up->child[side] = node;
        node->parent = up;
    }

    // Puts with (possibly null) in place's slot under place's parent.
    static void Replace(Node** root, Node* place, Node* with)
    {
        Node* const parent = place->parent;
        if (parent == nullptr) {
            *root = with;
        } else {
            parent->child[parent->child[0] == place ? 0 : 1] = with;
        }
        if (with != nullptr) {
            with->parent = parent;
        }
    }

    // node (possibly null) carries one black too few; parent is its parent.
    static void BalanceAfterRemove(Node** root, Node* node, Node* parent)
    {
        while (node != *root && !IsRed(node)) {
            const int side = node == parent->child[0] ? 0 : 1;
            Node* sibling = parent->child[1 - side]; // never null: it holds the missing black
            if (IsRed(sibling)) {
                sibling->red = false;
                parent->red = true;
                Rotate(root, parent, side);
                sibling = parent->child[1 - side];
            }
            if (!IsRed(sibling->child[0]) && !IsRed(sibling->child[1])) {
                sibling->red = true;
                node = parent;
                parent = node->parent;
                continue;
            }
            if (!IsRed(sibling->child[1 - side])) {
                sibling->child[side]->red = false;
                sibling->red = true;
                Rotate(root, sibling, 1 - side);
                sibling = parent->child[1 - side];
            }
            sibling->red = parent->red;
            parent->red = false;
            sibling->child[1 - side]->red = false;
            Rotate(root, parent, side);
            node = *root;
        }
        if (node != nullptr) {
            node->red = false;
        }
    }
};
