#pragma once
// Names table-driven test cases after the `name` field of their row.
#include <gtest/gtest.h>

#include <string>

namespace vorlix::test {

struct CaseName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

}  // namespace vorlix::test
