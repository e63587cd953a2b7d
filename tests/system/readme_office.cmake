quillory_test(readme_office LIBS Qt6::Core PROPERTIES TIMEOUT 600)
# Runs the README's office steps: the install takes the program and what quillory_delivered builds.
add_dependencies(test_readme_office quillory quillory_delivered)
