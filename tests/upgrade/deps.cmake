set(test_libraries veldrix_upgrade)
