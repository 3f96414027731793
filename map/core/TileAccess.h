#pragma once

namespace core {

// Where tiles may come from; the memory cache is always asked first.
enum class TileAccess : int {
    Network = 0,             // memory, network; nothing is written to the database
    DatabaseAndNetwork = 1,  // memory, database, network
    DatabaseOnly = 2,        // memory, database
};

}  // namespace core
