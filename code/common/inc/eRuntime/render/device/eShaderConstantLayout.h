#pragma once

// eShaderConstantLayout: the named constants of one program family's constant block, in
// the order its programs declare them, each a whole number of 16-byte rows (the programs'
// std140 blocks hold vec4 rows only, so a member's CPU offset is its program offset).
// Compile-time tables, shared by the material steps that fill the blocks and the tests
// that compare them with the compiled programs.

#include "eRuntime/render/device/eShaderConstantBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct eShaderConstantMember {
    const char* name; // as the programs declare it
    uint32_t rows;    // 16-byte rows, at least 1
};

template <size_t Count>
struct eShaderConstantLayout {
    std::array<eShaderConstantMember, Count> members;

    // The first row of the member called name; a name the layout lacks does not compile.
    consteval uint32_t Row(std::string_view name) const
    {
        uint32_t row = 0;
        for (const eShaderConstantMember& member : members) {
            if (name == member.name) {
                return row;
            }
            row += member.rows;
        }
        return MemberNotInLayout();
    }
    // Bytes of the whole block.
    constexpr uint32_t GetSize() const
    {
        uint32_t rows = 0;
        for (const eShaderConstantMember& member : members) {
            rows += member.rows;
        }
        return rows * eShaderConstantBlock::kRowBytes;
    }

private:
    // Not constexpr: reaching it in a constant evaluation is the compile error.
    static uint32_t MemberNotInLayout() { return 0; }
};

template <size_t Count>
eShaderConstantLayout(std::array<eShaderConstantMember, Count>) -> eShaderConstantLayout<Count>;
