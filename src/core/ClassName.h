#pragma once

#include <QString>

#include <typeinfo>

// The plain name of an object's own class ("TSearchTabList"), with which its messages start.
QString ClassNameOf(const std::type_info& type);
