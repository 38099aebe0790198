set(test_libraries veldrix_dszlog)
