#include "tour/Chapters.h"

namespace Tour {

void accountChapter(Writer& tour, bool embeddedService)
{
    (void)tour;
    (void)embeddedService;
}

}  // namespace Tour
