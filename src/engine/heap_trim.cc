#include "engine/heap_trim.h"

#include <malloc.h>

namespace engine {

void TrimHeap() { malloc_trim(0); }

}  // namespace engine
