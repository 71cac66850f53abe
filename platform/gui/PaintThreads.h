#pragma once

namespace platform {

// Qt's raster engine hands large fills and smooth image scaling to the global
// thread pool and waits for them.  A pool thread that cannot be started (no
// address space left, as under "ulimit -v") takes its share of the work with
// it, and painting waits forever.  This starts the pool's threads now, while
// there is room, and keeps them for the life of the program, so later painting
// hands its work to threads that exist.  Once per program; cheap after that.
void keepPaintThreads();

} // namespace platform
