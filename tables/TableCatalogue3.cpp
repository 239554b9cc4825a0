/*
 * Adds the declared tables whose list index leaves 3 modulo 8.
 */
#include "tables/TableCatalogueChunk.h"

RK_TABLE_CATALOGUE_CHUNK(3)
