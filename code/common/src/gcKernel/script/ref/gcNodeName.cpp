/*
 * Builds node names with an optional computed index, as a name for lookup and as text for display.
 */
#include "gcKernel/script/ref/gcNodeName.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/system/cFloatToInt.h"

cName gcIndexedNodeName(const cName& node, const gcDesiredValue& index)
{
    if (index.Get() == nullptr) {
        return node;
    }
    cName name;
    // The fraction is dropped: node "Wheel" with an index of 2.9 gives "Wheel2".
    name.Set("%s%i", node.Get(), cTruncateToInt32(index.Evaluate()));
    return name;
}

void gcAppendNodeText(gcText& out, const cName& node, const gcDesiredValue& index)
{
    // Composed apart first, so that the dot is written only when some text follows it. The index
    // appears as its expression, not its value.
    char composed[gcText::kLineSize] = "";
    gcText composition(composed);
    composition.Append(node.Get());
    if (const gcExpression* const value = index.Get()) {
        value->GetTextRecursive(composition);
    }
    if (composed[0] != '\0') {
        out.Append(".");
        out.Append(composed);
    }
}
