#include "tour/Chapters.h"

namespace Tour {

void collectionsChapter(Writer& tour, bool embeddedService)
{
    (void)tour;
    (void)embeddedService;
}

}  // namespace Tour
