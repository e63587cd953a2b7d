quillory_test(readme_backup LIBS Qt6::Core)
