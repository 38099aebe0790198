set(test_libraries veldrix_exitart)
