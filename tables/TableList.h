#pragma once
// Every table whose columns are declared, as an X-list of names: X(Config) stands for the
// class ConfigTable (header tables/ConfigTable.h), file "Config" and the property
// Tables::Config(). A listed table name that is missing here is skipped by the loader with a
// warning. Keep the holder's declaration order (tables/TableNames.cpp).
#define RK_DECLARED_TABLES(X) \
    X(Config)
