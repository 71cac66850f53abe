#pragma once

#include <QString>

namespace platform {

// A text the user typed or pasted, made safe to quote inside one of the
// program's messages: every control, format (the bidirectional marks,
// embeddings, overrides and isolates among them), line or paragraph separator
// character and every unpaired surrogate is written as "<U+XXXX>", so the
// quoted text can neither reorder nor break the message around it.  A tab
// stays as it is; a text without such characters comes back unchanged.
QString quotableText(const QString& text);

} // namespace platform
