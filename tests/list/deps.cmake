set(test_libraries veldrix_list)
