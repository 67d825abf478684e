// AES Cypher: an array enciphered or deciphered under a key array. The key
// comes from the circuit on every propagation and is never stored or shown.
#include "arrays/aes_cypher_op.h"
#include "core/propagate.h"
#include "parts/arraybuild/string_parts.h"

namespace {

constexpr PNT kPins[] = {ShellCorner(-5, -40), ShellCorner(-50, -5), ShellCorner(-5, 30)};

const char* const kModes[] = {"Encryption", "Decryption"};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry&, int x, int y) {
  const int mode = parts[i].choice;
  ShellTextCentred(win, x, y - 14, "AES Cypher");
  ShellText(win, x - 36, y + 5, "Key");
  ShellTextCentred(win, x, y + 24, mode == 0 || mode == 1 ? kModes[mode] : "AES Cypher");
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Mode:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Choice, .key = "ARRAY_CYPHER_MODE",
     .items = kModes, .count = 2},
};

const ArrayShellRow kRow = {
    .type = AES_CYPHER_TYPE,
    .name = "AES Cypher",
    .fixedPins = 3,
    .fixedInputs = 0b110,
    .body = ShellRect(-40, -30, 40, 30),
    .pinCorners = kPins,
    .arrayPins = 0b101,
    .texts = Texts,
    .title = "AES Cypher",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
};

}  // namespace

void AesCypherPropagate(WINDOW win, Part* parts, int count, int i) {
  const Part& p = parts[i];
  // A mode other than the two the dialog offers (a hand-edited file) gives
  // no output rather than an undefined one.
  const bool ok = GetInputValue(parts, i, 2) && GetInputValue(parts, i, 1) && (p.choice == 0 || p.choice == 1) &&
                  AesCypherArrayOp(parts, i, p.term[2].value, p.term[1].value, p.choice);
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(AesCypher, kRow)
