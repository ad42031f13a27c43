#ifndef ENGINE_HEAP_TRIM_H_
#define ENGINE_HEAP_TRIM_H_

namespace engine {

// Hands the allocator's free pages back to the system. Small blocks freed
// together (the records of thousands of queries) leave pages that the
// allocator would otherwise keep for the rest of the process's life, spread
// between blocks still in use. Costs a walk over the heaps: for rare, large
// releases only.
void TrimHeap();

}  // namespace engine

#endif  // ENGINE_HEAP_TRIM_H_
