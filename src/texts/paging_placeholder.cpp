// Stands in until the real file is written; delete it then.
#include "texts/paging.h"

uint8_t ReadPageStat() { return 1; }
void WritePageStat(uint8_t) {}
bool PagingAllowed() { return false; }
