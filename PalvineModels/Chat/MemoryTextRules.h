#pragma once

#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/Chat/NativeChatMemory.h"

namespace palvine {

// How the memories page and the chat read a companion memory: its group, whether it is about
// health, and the chat's form of it. They look at the category and kind, and search the content for
// health, worry and hobby words in the application's languages.

bool isHealthMemory(const CompanionMemory& memory);
NativeMemoryGroup nativeGroup(const CompanionMemory& memory);
NativeChatMemory nativeChatMemory(const CompanionMemory& memory);

} // namespace palvine
