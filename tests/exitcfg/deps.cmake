target_link_libraries(test_${name} PRIVATE veldrix_exitcfg)
