set(test_libraries veldrix_frame)
