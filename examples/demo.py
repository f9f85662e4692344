import tarvo

print("imported", tarvo.__name__)
