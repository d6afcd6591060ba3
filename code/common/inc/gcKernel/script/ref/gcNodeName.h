#pragma once

// The node names of the script objects that address a node of an entity's model with a
// name and an optional index operand: the name looked up, and the name shown in a script's
// text. Main thread (the index operand is evaluated).

#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/text/cName.h"

// node alone while index holds no expression; else "%s%i" with index's value truncated
// toward zero ("Hand" and 2.7 give "Hand2", and -1.5 gives "Hand-1").
cName gcIndexedNodeName(const cName& node, const gcDesiredValue& index);

// "." and node followed by index's text (none without an expression), when that is not empty.
void gcAppendNodeText(gcText& out, const cName& node, const gcDesiredValue& index);
