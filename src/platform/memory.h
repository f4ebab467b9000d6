// Memory services beyond the standard library's.
#pragma once

#include <cstddef>

namespace platform {

// Asks the system to back the whole pages inside [bytes, bytes + size) with
// memory now, in one call, instead of one page fault at a time as they are
// first written. A hint: where the system cannot, nothing happens.
void BackWithMemory(void* bytes, size_t size);

// Gives the whole pages inside [bytes, bytes + size) back to the system:
// they read as zeros when touched again. For memory that stays allocated
// but will not be used.
void GiveBackMemory(void* bytes, size_t size);

// The same done by a thread beside the run, in the order asked, while the
// run goes on; the bytes must stay allocated until the process ends. Where
// no such thread can be started, the bytes come a fault at a time.
void BackWithMemoryBeside(void* bytes, size_t size);
// GiveBackMemory done by that thread, in order after what was asked of it
// before (at once where there is no such thread): for bytes backed beside
// the run that will not be used. They stay allocated.
void GiveBackMemoryBeside(void* bytes, size_t size);

}  // namespace platform
