#pragma once
// The save file: where it lies, how it comes to exist on the first run, and its tables with
// one seed row each. Values are read and written through SaveStore.
#include <string>

#include "platform/core/Component.h"

class DbScript : public tv::Component {
public:
    /// Full path of the save database; set by DataBaseConnection, read by every access.
    static inline std::string ConnectionString;

    /// Where the save lies for the current platform kind and data folders; makes nothing.
    static std::string SavePath();

    /// Sets ConnectionString and makes sure a file lies there: on the Android kind
    /// "<persistent data>/Tarnvale.db", copied out of the package when missing; elsewhere
    /// "<data>/StreamingAssets/Tarnvale.db", created empty when missing. Errors reach the caller,
    /// always after ConnectionString is set.
    static void DataBaseConnection();
    /// Creates the five tables, then one seed row in each, as one transaction: it stops at the
    /// first statement that fails, undoes the ones before and raises SQLite's error. On an
    /// existing save that is the first one ("table Lifes already exists"), so nothing is changed.
    static void CreateTable();
};
