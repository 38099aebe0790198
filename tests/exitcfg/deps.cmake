set(test_libraries veldrix_exitcfg)
